#include "frontend/system/ata_identify.h"

#include <span>

#include "platform/text/format.h"

namespace frontend {
namespace {

// Word numbers.
constexpr size_t kGeneralConfiguration = 0;
constexpr size_t kModel = 27;
constexpr size_t kModelWords = 20;
constexpr size_t kSectors28 = 60;
constexpr size_t kCommandSets = 83;
constexpr size_t kSectors48 = 100;
constexpr size_t kSectorLayout = 106;
constexpr size_t kWordsInSector = 117;

uint64_t Number(std::span<const uint16_t> words) {
  uint64_t number = 0;
  for (size_t i = 0; i < words.size(); ++i) number |= uint64_t{words[i]} << (16 * i);
  return number;
}

}  // namespace

std::u16string AtaIdentify::Model() const {
  std::u16string model;
  for (const uint16_t word : std::span(words).subspan(kModel, kModelWords)) {
    model += {static_cast<char16_t>(word >> 8), static_cast<char16_t>(word & 0xFF)};
  }
  model = model.substr(0, model.find(u'\0'));
  return model.substr(0, model.find_last_not_of(u' ') + 1);
}

bool AtaIdentify::IsPacketDevice() const { return (words[kGeneralConfiguration] & 0x8000) != 0; }

uint64_t AtaIdentify::CapacityInBytes() const {
  const std::span all(words);
  const bool has_48_bit_addresses = (words[kCommandSets] & 0x0400) != 0;
  const bool has_long_sectors = (words[kSectorLayout] & 0xD000) == 0x5000;
  const uint64_t sectors =
      Number(has_48_bit_addresses ? all.subspan(kSectors48, 4) : all.subspan(kSectors28, 2));
  return sectors * (has_long_sectors ? 2 * Number(all.subspan(kWordsInSector, 2)) : 512);
}

std::u16string CapacityText(uint64_t bytes) {
  constexpr uint64_t kGigabyte = 1'000'000'000;
  constexpr uint64_t kMegabyte = 1'000'000;
  if (bytes < kGigabyte) {
    const uint64_t tenths = bytes / (kMegabyte / 10);
    return platform::WideSPrint(u"%ld.%dMB", tenths / 10, tenths % 10);
  }
  const uint64_t tenths = bytes / (kGigabyte / 10);
  return platform::WideSPrint(u"%ld.%dGB", tenths / 10, tenths % 10);
}

}  // namespace frontend
