// A loader that says which drive it came from, and gives up.

#include "platform/firmware/device_path.h"
#include "platform/runtime/image_entry.h"
#include "tests/support/post_task.h"
#include "uefi/loaded_image.h"

EFI_STATUS ImageMain(EFI_HANDLE image) {
  const auto drive =
      platform::DevicePath::Of(TRY(RequireOn<EFI_LOADED_IMAGE_PROTOCOL>(image))->DeviceHandle);
  const char* name = "sata";
  if (drive.Has(DeviceNodeKind::Usb)) name = "usb";
  if (drive.Has(DeviceNodeKind::NvmeNamespace)) name = "nvme";
  tests::Say(u"loader on %a", name);
  return EFI_ABORTED;
}
