#include "boot/launch/loader_image.h"

#include "base/owners.h"
#include "boot/launch/device_health.h"
#include "boot/launch/refusal.h"
#include "boot/launch/usb_volume.h"
#include "boot/options/device_lookup.h"
#include "engine/state.h"
#include "uefi/block_io.h"
#include "uefi/simple_file_system.h"

namespace boot {
namespace {

using platform::DevicePath;

Result<EFI_HANDLE> LoadOrShowRefusal(const DevicePath& path) {
  const auto image = LoadBootImage(path);
  ShowBootDeniedMessage(image.status());
  return image;
}

Result<EFI_HANDLE> FindNamedVolume(const DevicePath& path) {
  if (const auto stick = FindUsbRemovableBootFile(path)) return stick;
  const auto volume = LocateDevice(EFI_SIMPLE_FILE_SYSTEM_PROTOCOL::kGuid, path);
  if (!volume || !volume->exact) return Error(EFI_NOT_FOUND);
  return volume->handle;
}

// A read is what makes a removable drive notice that its medium has changed.
void ProbeMedium(EFI_HANDLE volume) {
  auto* block_io = ProtocolOn<EFI_BLOCK_IO_PROTOCOL>(volume);
  if (block_io == nullptr) return;
  if (auto block = PoolBuffer::Allocate(block_io->Media->BlockSize)) {
    block_io->ReadBlocks(block_io, block_io->Media->MediaId, 0, block->size(), block->data());
  }
}

Result<EFI_HANDLE> LoadDefaultLoader(const DevicePath& path) {
  EFI_HANDLE volume = TRY(FindNamedVolume(path));
  const DevicePath file = platform::BuildFileDevicePath(volume, kDefaultLoaderFile);
  ProbeMedium(volume);
  return LoadOrShowRefusal(file);
}

}  // namespace

Result<EFI_HANDLE> LoadBootImage(const DevicePath& path) {
  EFI_HANDLE image = nullptr;
  const EFI_STATUS status =
      Boot().LoadImage(true, engine::State().image_handle, path.get(), nullptr, 0, &image);
  if (status == EFI_SECURITY_VIOLATION && image != nullptr) Boot().UnloadImage(image);
  TRY(status);
  return image;
}

Result<EFI_HANDLE> LoadOptionImage(const DevicePath& path) {
  const DevicePath full = ExpandHardDiskDevicePath(path).value_or(path);
  auto image = LoadOrShowRefusal(full);
  if (!image && !IsError(CheckBootDeviceHealth(full))) image = LoadOrShowRefusal(full);
  return image ? image : LoadDefaultLoader(full);
}

}  // namespace boot
