#pragma once

#include <string_view>

#include "tests/host_firmware/firmware.h"
#include "tests/host_machine/usb_tablet.h"

namespace host {

// The real board and the real driver, with the built volume, on the host firmware. Disks, variables
// and fakes are put in place before Run.
class Machine : public Firmware {
 public:
  static constexpr Guid kBoardFile{"3F0C7D1A-58B2-4E69-A7D4-91C2E6B0F835"};
  static constexpr Guid kDriverFile{"7C4B2E90-D615-4A3F-8B07-5E9A1C63D2F4"};

  Machine();
  ~Machine() override;

  // Runs both entries on the test's own stack, and gives the driver's status. A test that calls
  // into the driver itself needs no more than this.
  EFI_STATUS LoadDrivers();
  // Loads the drivers if that is still to do, and starts the board's boot manager as the run.
  void Run();
  // Reboots and runs again. Fakes that a test has installed are gone, and the log starts afresh.
  void Restart();

  // The board's debug log, with a line for each stage signal and status code.
  std::string_view log() { return hardware().debug_output; }
  // Waits for a text beyond the one that was last waited for.
  bool RunUntilLogged(std::string_view text, uint64_t limit = kTimeLimit);

  FirmwareVolume& volume() { return volumes().front(); }

 private:
  void SetPointer(int32_t x, int32_t y, PointerButtonState button) override;

  std::optional<UsbTablet> tablet_;
  size_t log_seen_ = 0;
};

}  // namespace host
