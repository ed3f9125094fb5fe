#include "frontend/system/live_values.h"

#include "base/bytes.h"
#include "base/services.h"
#include "boot/hooks/board_status.h"
#include "frontend/system/live_value_tables.h"
#include "frontend/system/pci_config.h"
#include "platform/text/format.h"

namespace frontend {
namespace {

using platform::WideSPrint;

// The unified controller comes with its two channels in either order.
enum class MemoryController : uint8_t { None = 0, Dct = 1, UmcHighFirst = 2, UmcLowFirst = 3 };
enum class Channel : uint8_t { A, B };

MemoryController ReadMemoryController() {
  const auto status = boot::ReadBoardStatusRegister();
  return status ? MemoryController{status->memory_controller} : MemoryController::None;
}

bool IsUnified(MemoryController controller) {
  return controller == MemoryController::UmcHighFirst ||
         controller == MemoryController::UmcLowFirst;
}

template <typename Row, size_t kCount>
const Row* Find(const Row (&table)[kCount], EFI_STRING_ID prompt) {
  for (const Row& row : table) {
    if (row.prompt == prompt) return &row;
  }
  return nullptr;
}

std::u16string TimingText(const TimingField& field, Channel channel, uint32_t contents) {
  const int shift = field.shift + (channel == Channel::B ? field.channel_b_shift : 0);
  return WideSPrint(u"%5d", (contents >> shift & field.mask) + field.bias);
}

// ---- Family 15h: one set of registers, switched between the channels ----

constexpr PciFunction kAddressMap{0, 0x18, 1};
constexpr uint16_t kDctSelect = 0x10C;
constexpr PciFunction kDct{0, 0x18, 2};
constexpr uint16_t kFirstChipSelect = 0x40;
constexpr uint16_t kSecondChipSelect = 0x48;
constexpr uint16_t kIndirectIndex = 0x98;
constexpr uint16_t kIndirectData = 0x9C;

// Returns whether the channel has a module.
bool SelectDct(Channel channel) {
  constexpr uint32_t kSelectField = 0b111;
  kAddressMap.Write32(kDctSelect, (kAddressMap.Read32(kDctSelect) & ~kSelectField) | Raw(channel));
  return kDct.Read32(kFirstChipSelect) != 0 || kDct.Read32(kSecondChipSelect) != 0;
}

std::optional<uint32_t> ReadIndirect(uint32_t index) {
  constexpr uint32_t kDone = 1U << 31;
  constexpr int kMostPolls = 1000;
  kDct.Write32(kIndirectIndex, index);
  for (int poll = 0; poll < kMostPolls; ++poll) {
    if ((kDct.Read32(kIndirectIndex) & kDone) != 0) return kDct.Read32(kIndirectData);
  }
  return std::nullopt;
}

std::u16string TerminationText(const TerminationField& field) {
  const auto contents = ReadIndirect(field.index);
  if (!contents) return {};
  for (const Resistance& value : field.values) {
    if (value.code == (*contents & field.mask)) return value.ohms;
  }
  return u"    0";
}

std::u16string DctText(EFI_STRING_ID prompt, Channel channel) {
  if (!SelectDct(channel)) return {};
  if (const auto* field = Find(kDctTimingTable, prompt)) {
    return TimingText(*field, channel, platform::ReadMmio32(kPciWindow + field->address));
  }
  const auto* field = Find(kDctTerminationTable, prompt);
  return field != nullptr ? TerminationText(*field) : u"xxxxx";
}

// ---- Family 17h: one block for each channel, behind an index register ----

uint32_t ReadUmc(uint32_t address) {
  constexpr PciFunction kRootComplex{0, 0, 0};
  constexpr uint16_t kIndex = 0xB8;
  constexpr uint16_t kData = 0xBC;
  kRootComplex.Write32(kIndex, address);
  return kRootComplex.Read32(kData);
}

std::u16string UmcText(EFI_STRING_ID prompt, Channel channel, MemoryController controller) {
  constexpr uint32_t kClockRatio = 0x200;
  constexpr uint32_t kClockRatioField = 0x7F;
  const bool is_high = (channel == Channel::A) == (controller == MemoryController::UmcHighFirst);
  const uint32_t base = is_high ? 0x150000 : 0x50000;
  const auto* field = Find(kUmcTimingTable, prompt);
  if (field == nullptr || (ReadUmc(base + kClockRatio) & kClockRatioField) == 0) return {};
  return TimingText(*field, channel, ReadUmc(base + field->address));
}

std::u16string ChannelText(EFI_STRING_ID prompt, Channel channel) {
  const MemoryController controller = ReadMemoryController();
  if (controller == MemoryController::Dct) return DctText(prompt, channel);
  return IsUnified(controller) ? UmcText(prompt, channel, controller) : u"";
}

std::u16string VoltageText(EFI_STRING_ID prompt) {
  const auto* row = Find(kVoltageReadoutTable, prompt);
  const auto* rail = row != nullptr ? Locate<VOLTAGE_READOUT_PROTOCOL>(row->protocol) : nullptr;
  uint64_t millivolts = 0;
  if (rail != nullptr) rail->Read(&millivolts);
  return WideSPrint(u"%d.%03dV", millivolts / 1000, millivolts % 1000);
}

}  // namespace

std::optional<LiveValueKind> IsLiveValueQuestion(EFI_STRING_ID prompt) {
  const MemoryController controller = ReadMemoryController();
  const bool is_timing = controller == MemoryController::Dct
                             ? Find(kDctTimingTable, prompt) != nullptr ||
                                   Find(kDctTerminationTable, prompt) != nullptr
                             : IsUnified(controller) && Find(kUmcTimingTable, prompt) != nullptr;
  if (is_timing) return LiveValueKind::Timing;
  if (Find(kVoltageReadoutTable, prompt) != nullptr) return LiveValueKind::Voltage;
  return std::nullopt;
}

std::u16string GetLiveValueText(EFI_STRING_ID prompt, LiveValueColumn column) {
  switch (column) {
    case LiveValueColumn::ChannelA:
      return ChannelText(prompt, Channel::A);
    case LiveValueColumn::ChannelB:
      return ChannelText(prompt, Channel::B);
    case LiveValueColumn::Spare:
      return u"  0";
    case LiveValueColumn::Voltage:
      return VoltageText(prompt);
    default:
      return {};
  }
}

}  // namespace frontend
