// The flash driver that each capsule carries. Setup starts it in place of the running firmware's
// flash service, and unloads it again unless the capsule is written.

#include "base/owners.h"
#include "base/resident.h"
#include "board/diagnostics/debug_log.h"
#include "board/flash/flash_service.h"
#include "platform/runtime/image_entry.h"
#include "uefi/loaded_image.h"

namespace {

EFI_STATUS EFIAPI Unload(EFI_HANDLE /*image*/) {
  board::Log(u"flash: driver unloaded");
  ReleaseResidents();
  return EFI_SUCCESS;
}

}  // namespace

EFI_STATUS ImageMain(EFI_HANDLE image) {
  TRY(RequireOn<EFI_LOADED_IMAGE_PROTOCOL>(image))->Unload = Unload;
  FLASH_UPDATE_PROTOCOL& service = board::FlashService();
  Resident<InstalledProtocol>() = TRY(InstalledProtocol::Install(image, &service));
  board::Log(u"flash: driver started");
  return EFI_SUCCESS;
}
