/*
 * Puts the real board and driver entries on the host firmware and runs the board's boot manager
 * there. The constructor loads the built volume, LoadDrivers runs the board's entry and then the
 * driver's, and Run starts the boot manager that they provide. Tests follow a run through the
 * debug log, where log_seen_ marks how far they have read.
 */
#include "tests/host_machine/machine.h"

#include "base/resident.h"
#include "board/board.h"
#include "driver/entry.h"
#include "protocols/board_boot.h"
#include "tests/support/paths.h"

namespace host {
namespace {

constexpr uint8_t kTabletPort = 9;

Bytes BuiltFile(const char* path) { return tests::ReadWholeFile(tests::BuildPath(path)); }

// The tablet coordinate in the middle of a pixel.
int32_t ToTablet(int32_t pixel, size_t extent) {
  // The odd numerator aims at the pixel's middle, so scaling back lands on the same pixel: 512 of
  // 1024 gives 1025 * 32768 / 2048 = 16400, which is 512.5 pixels.
  return (2 * pixel + 1) * UsbTablet::kRange / static_cast<int32_t>(2 * extent);
}

}  // namespace

Machine::Machine() : Firmware(BoardProtocols::None) {
  if (IsError(AddVolume().Load(BuiltFile("firmware/KestoSetup.fv"))))
    ReportMisuse("the built volume is missing or damaged");
}

// Power goes off here because tablet_ is destroyed before the base class, while the installed USB
// protocol still points into it.
Machine::~Machine() { PowerOff(); }

EFI_STATUS Machine::LoadDrivers() {
  hardware().debug_output.clear();
  // The mark is an offset into the log, so it has to go back to 0 together with the clearing.
  log_seen_ = 0;
  font().LimitToLatin();
  handles().Install(hardware().protocol());
  handles().Install(tablet_.emplace().protocol(), handles().AddDevice(UsbPath(kTabletPort)));
  TRY(board::Entry(images().AddDriver(volume(), kBoardFile)));

  // Taken after the board's entry, so that a driver that fails loses its own residents and the
  // board keeps its.
  const ResidentMark board_state = CurrentResidentMark();
  const EFI_STATUS status = driver::EngineEntryPoint(
      images().AddDriver(volume(), kDriverFile, BuiltFile("resources/driver_strings.bin")));
  if (IsError(status)) ReleaseResidents(board_state);
  return status;
}

void Machine::Run() {
  // A test may have called LoadDrivers itself; the entries must not run a second time.
  const bool loaded = Locate<BOARD_BOOT_MANAGER_PROTOCOL>() != nullptr;
  if (!loaded && IsError(LoadDrivers())) {
    ReportMisuse("the drivers did not load");
    return;
  }
  Start([] { Locate<BOARD_BOOT_MANAGER_PROTOCOL>()->Run(); });
}

void Machine::Restart() {
  Reboot();
  Run();
}

bool Machine::RunUntilLogged(std::string_view text, uint64_t limit) {
  const auto position = [&] { return log().find(text, log_seen_); };
  if (!scheduler().RunUntil([&] { return position() != std::string_view::npos; }, limit)) {
    ReportMisuse("\"" + std::string(text) + "\" never came. The log is:\n" + std::string(log()));
    return false;
  }
  // Moves past the match, so waiting twice for the same text needs two occurrences. A wait that
  // fails leaves the mark where it was.
  log_seen_ = position() + text.size();
  return true;
}

void Machine::SetPointer(int32_t x, int32_t y, PointerButtonState button) {
  Firmware::SetPointer(x, y, button);
  if (tablet_)
    tablet_->Report(ToTablet(x, display().width()), ToTablet(y, display().height()), button);
}

}  // namespace host
