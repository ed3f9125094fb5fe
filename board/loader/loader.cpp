// Stands in for the flash chip. The emulator's firmware starts this application in place of its own
// boot manager; it has the firmware dispatch our volume, and then runs the board's boot manager.

#include "base/owners.h"
#include "board/diagnostics/response_probe.h"
#include "board/loader/emulator_files.h"
#include "board/loader/hand_off.h"
#include "board/loader/pool_meter.h"
#include "platform/runtime/image_entry.h"
#include "platform/runtime/panic.h"
#include "platform/text/strings.h"
#include "protocols/board_boot.h"
#include "uefi/dxe_services.h"
#include "uefi/loaded_image.h"
#include "uefi/simple_file_system.h"

namespace board {
namespace {

constexpr std::string_view kVolumeFile = "opt/kesto/volume";
constexpr std::string_view kBenchFile = "opt/kesto/bench";
constexpr std::string_view kPoolLimitFile = "opt/kesto/pool-limit";

// tools/bench asks the board to time the screen's answers to keys, and to count the driver's pool
// from before the driver is loaded.
void PassOnBenchRequest() {
  if (!ReadEmulatorFile(kBenchFile)) return;
  DriverPoolUse* pool = StartPoolMeter().value_or(nullptr);
  EFI_HANDLE handle = nullptr;
  Boot().InstallProtocolInterface(&handle, &kBenchRequest, EFI_NATIVE_INTERFACE, pool);
}

// Tests of a machine with little memory give the driver a limit, in hexadecimal. A limit of 0 only
// counts.
void PassOnPoolLimit() {
  const auto file = ReadEmulatorFile(kPoolLimitFile);
  if (!file) return;
  const std::optional<uint64_t> limit =
      platform::ParseHex(platform::ToWide(platform::AsciiField(file->bytes())));
  DriverPoolUse* pool = StartPoolMeter().value_or(nullptr);
  if (pool == nullptr || !limit) return;
  if (*limit != 0 && IsError(LimitDriverPool(*limit))) return;
  EFI_HANDLE handle = nullptr;
  Boot().InstallProtocolInterface(&handle, &kPoolLimitRequest, EFI_NATIVE_INTERFACE, pool);
}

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

// The emulator serves this application from a file system of its own, which a real board has not.
void HideOwnFileSystem(EFI_HANDLE image) {
  using FileSystem = EFI_SIMPLE_FILE_SYSTEM_PROTOCOL;
  EFI_HANDLE device = ProtocolOn<EFI_LOADED_IMAGE_PROTOCOL>(image)->DeviceHandle;
  Boot().UninstallProtocolInterface(device, &FileSystem::kGuid, ProtocolOn<FileSystem>(device));
}

}  // namespace
}  // namespace board

// Never returns: the emulator's firmware would go on to boot by itself.
EFI_STATUS ImageMain(EFI_HANDLE image) {
  board::HideOwnFileSystem(image);
  board::PrepareSpecialBoot();
  board::PassOnBenchRequest();
  board::PassOnPoolLimit();
  if (IsError(board::DispatchVolume())) platform::Panic("the firmware volume cannot be loaded");
  const auto* boot_manager = Locate<BOARD_BOOT_MANAGER_PROTOCOL>();
  if (boot_manager == nullptr) platform::Panic("the firmware volume holds no board");
  boot_manager->Run();
  platform::Panic("the setup driver did not load");
}
