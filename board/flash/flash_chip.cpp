/*
 * Stands in for a flash chip with a stored variable that holds the identity of the firmware last
 * committed. Programming a block only takes time; CommitFlash is what changes the identity that
 * InstalledFirmware reports.
 */
#include "board/flash/flash_chip.h"

#include <cstring>

#include "base/services.h"
#include "board/board.h"
#include "platform/firmware/variables.h"
#include "settings/board_identity.h"

namespace board {
namespace {

constexpr platform::VariableName kFlashedFirmware{u"FlashedFirmware", kBoardVariableGuid};
constexpr size_t kBlockMicroseconds = 30'000;

template <size_t kFieldSize, size_t kTextSize>
void Store(char (&field)[kFieldSize], const char (&text)[kTextSize]) {
  // The size of the text includes its terminator, so a text that fits is always terminated.
  // Shorter ones leave the zeros of the cleared structure behind them.
  static_assert(kTextSize <= kFieldSize);
  std::memcpy(field, text, kTextSize);
}

FirmwareIdentity FactoryFirmware() {
  FirmwareIdentity firmware{};
  Store(firmware.model, settings::kBoardModel);
  Store(firmware.version_major, settings::kFirmwareVersionMajor);
  Store(firmware.version_minor, settings::kFirmwareVersionMinor);
  Store(firmware.date, settings::kFirmwareDate);
  return firmware;
}

}  // namespace

FirmwareIdentity InstalledFirmware() {
  // Until a commit has succeeded there is no variable, and the built-in identity is given.
  return platform::ReadVariableAs<FirmwareIdentity>(kFlashedFirmware).value_or(FactoryFirmware());
}

// Waits 30 ms, so 100 blocks take about 3 seconds.
void ProgramFlashBlock() { Boot().Stall(kBlockMicroseconds); }

EFI_STATUS CommitFlash(const FirmwareIdentity& firmware) {
  return platform::WriteVariableAs(kFlashedFirmware, platform::kStoredVariable, firmware);
}

}  // namespace board
