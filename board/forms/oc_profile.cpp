#include "board/forms/oc_profile.h"

#include <algorithm>

#include "base/byte_reader.h"
#include "base/byte_writer.h"
#include "base/owners.h"
#include "board/forms/working_copy.h"
#include "generated/forms/mainboard.h"
#include "platform/hardware/hardware.h"
#include "protocols/coolix_variables.h"
#include "protocols/oc_settings_variable.h"
#include "settings/board_identity.h"

namespace board {
namespace {

namespace mainboard = forms::mainboard;

constexpr auto kOtherFailure = static_cast<OcProfileResult>(-4);

struct ProfileHeader {
  static constexpr uint32_t kSignature = 0x50434F4B;  // "KOCP".

  uint32_t signature;
  uint32_t board;  // The CRC-32 of the model name.
  uint32_t processor_family;
  uint32_t settings_crc;
};

uint32_t Crc32(ByteSpan bytes) {
  uint32_t crc = 0;
  Boot().CalculateCrc32(bytes.data(), bytes.size(), &crc);
  return crc;
}

ProfileHeader HeaderFor(ByteSpan settings) {
  constexpr uint32_t kFamilyBits = 0x0FF00F00;
  return {ProfileHeader::kSignature, Crc32(BytesOf(settings::kBoardModel)),
          platform::Cpuid(1).eax & kFamilyBits, Crc32(settings)};
}

// The working copies, in the order of the file; none unless all are there.
template <typename... Stores>
std::vector<MutableByteSpan> WorkingCopies() {
  if (((WorkingCopy<Stores>() == nullptr) || ...)) return {};
  return {MutableBytesOf(*WorkingCopy<Stores>())...};
}

OcProfileResult Save(ByteSpan settings, size_t& size, void*& buffer) {
  auto file = PoolBuffer::CopyOf(ByteWriter().Write(HeaderFor(settings)).Append(settings).bytes());
  if (!file) return kOtherFailure;
  size = file->size();
  buffer = file->Release();
  return OcProfileResult::Done;
}

OcProfileResult Load(ByteSpan file, std::span<const MutableByteSpan> stores, size_t total_size) {
  ByteReader in(file);
  const auto header = in.Read<ProfileHeader>();
  const ByteSpan settings = in.Rest();
  if (!header || settings.empty()) return OcProfileResult::Damaged;
  const ProfileHeader ours = HeaderFor(settings);
  if (header->signature != ours.signature || header->settings_crc != ours.settings_crc) {
    return OcProfileResult::Damaged;
  }
  if (header->board != ours.board || settings.size() != total_size) {
    return OcProfileResult::OtherPlatform;
  }
  if (header->processor_family != ours.processor_family) {
    return OcProfileResult::OtherProcessorFamily;
  }
  auto next = settings.begin();
  for (const MutableByteSpan store : stores) {
    std::copy_n(next, store.size(), store.begin());
    next += std::ssize(store);
  }
  return OcProfileResult::Done;
}

OcProfileResult EFIAPI Transfer(OcProfileMode mode, size_t* size, void** buffer) {
  const auto stores = WorkingCopies<mainboard::Tweaker, mainboard::Timing, mainboard::Processor,
                                    OcSettingsVariable, CoolixVariable>();
  if (stores.empty()) return kOtherFailure;
  ByteWriter settings;
  for (const ByteSpan store : stores) settings.Append(store);
  if (mode == OcProfileMode::Save) return Save(settings.bytes(), *size, *buffer);
  return Load({static_cast<const uint8_t*>(*buffer), *size}, stores, settings.size());
}

}  // namespace

EFI_STATUS LaunchOcProfile() {
  return TRY(Require<SETUP_ACCESS_PROTOCOL>())->LaunchOcProfile(Transfer);
}

}  // namespace board
