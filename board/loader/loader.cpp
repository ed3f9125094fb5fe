// Stands in for the flash chip. The emulator's firmware starts this application in place of its own
// boot manager; it has the firmware dispatch our volume, and then runs the board's boot manager.

#include "base/owners.h"
#include "board/loader/emulator_files.h"
#include "board/loader/hand_off.h"
#include "platform/runtime/image_entry.h"
#include "platform/runtime/panic.h"
#include "protocols/board_boot.h"
#include "uefi/dxe_services.h"

namespace board {
namespace {

constexpr std::string_view kVolumeFile = "opt/kesto/volume";

EFI_STATUS DispatchVolume() {
  const auto* dxe =
      static_cast<EFI_DXE_SERVICES*>(GetSystemConfigurationTable(EFI_DXE_SERVICES::kGuid));
  if (dxe == nullptr) return EFI_UNSUPPORTED;

  PoolBuffer volume = TRY(ReadEmulatorFile(kVolumeFile));
  EFI_HANDLE handle = nullptr;
  TRY(dxe->ProcessFirmwareVolume(volume.data(), volume.size(), &handle));
  volume.Release();  // The firmware reads files from it from now on.
  return dxe->Dispatch();
}

}  // namespace
}  // namespace board

// Never returns: the emulator's firmware would go on to boot by itself.
EFI_STATUS ImageMain(EFI_HANDLE /*image*/) {
  board::PrepareSpecialBoot();
  if (IsError(board::DispatchVolume())) platform::Panic("the firmware volume cannot be loaded");
  const auto* boot_manager = Locate<BOARD_BOOT_MANAGER_PROTOCOL>();
  if (boot_manager == nullptr) platform::Panic("the firmware volume holds no board");
  boot_manager->Run();
  platform::Panic("the setup driver did not load");
}
