#include "board/boot_manager/boot_manager.h"

#include "base/resident.h"
#include "board/board.h"
#include "board/boot_manager/boot_options.h"
#include "board/chipset/chipset.h"
#include "board/chipset/graphics_slot.h"
#include "board/chipset/pci_space.h"
#include "board/console/console_control.h"
#include "board/console/monitor.h"
#include "board/console/text_console.h"
#include "board/console/usb_tablet.h"
#include "board/diagnostics/response_probe.h"
#include "board/legacy/legacy_bios.h"
#include "board/network/pppoe_shim.h"
#include "board/policy/policies.h"
#include "board/post/sign_on.h"
#include "board/service.h"
#include "board/storage/drive_security.h"
#include "board/storage/nvme_controllers.h"
#include "board/storage/storage_bus.h"
#include "protocols/board_boot.h"
#include "protocols/post_manager.h"

namespace board {
namespace {

// In starting order. Console control comes last, because it brings the POST screen up.
// clang-format off
constexpr Service kDeviceServices[] = {
    {"tablet", StartUsbTablet},
    {"boot options", RefreshBootOptions},
    {"legacy BIOS", StartLegacyBios},
    {"TPM", StartTpm},
    {"PCI space", StartPciSpace},
    {"chipset", StartChipset},
    {"SATA ports", StartSataPorts},
    {"graphics slot", StartGraphicsSlot},
    {"storage bus", StartStorageBus},
    {"NVMe controllers", StartNvmeControllers},
    {"wide text mode", StartWideTextMode},
    {"drive security", StartDriveSecurity},
    {"monitor", StartMonitor},
    {"sign-on", StartSignOn},
    {"response probe", StartResponseProbe},
    {"console control", StartConsoleControl},
    {"PPPoE shim", StartPppoeShim},
};
// clang-format on

void ConnectAllDevices() {
  for (EFI_HANDLE handle : LocateHandles(nullptr))
    Boot().ConnectController(handle, nullptr, nullptr, true);
}

EFI_STATUS EFIAPI Run() { return RunBootManager(); }

struct BootManager {
  BOARD_BOOT_MANAGER_PROTOCOL protocol{Run};
};

}  // namespace

EFI_STATUS StartBootManager() { return Publish(&Resident<BootManager>().protocol).status(); }

EFI_STATUS RunBootManager() {
  Boot().SetWatchdogTimer(0, 0, 0, nullptr);
  ConnectAllDevices();
  StartServices(kDeviceServices);
  Log(u"board: devices connected");
  for (auto* task : AllProtocols<BOARD_POST_TASK_PROTOCOL>()) task->Run(task);

  const auto* post_manager = Locate<POST_MANAGER_PROTOCOL>();
  if (post_manager == nullptr) {
    NoteMilestone("no-setup-driver");
    Log(u"board: no setup driver");
    return EFI_NOT_FOUND;
  }
  // The flow returns only when it is asked to hand the boot back. This board has nothing else to
  // try.
  for (;;) {
    Log(u"board: boot flow");
    Log(u"board: boot flow returned %r", post_manager->RunBootFlow());
    Boot().Stall(1'000'000);
  }
}

}  // namespace board
