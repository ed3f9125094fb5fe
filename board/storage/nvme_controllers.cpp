/*
 * Installs a GUID without an interface on each handle that offers NVM Express pass-through, and
 * stops at the first failure.
 */
#include "board/storage/nvme_controllers.h"

#include "base/services.h"
#include "board/board.h"
#include "protocols/nvme_controller.h"
#include "uefi/nvm_express_pass_thru.h"

namespace board {

EFI_STATUS StartNvmeControllers() {
  for (EFI_HANDLE controller : HandlesWith<EFI_NVM_EXPRESS_PASS_THRU_PROTOCOL>()) {
    TRY(Publish(kNvmeControllerGuid, nullptr, controller));
  }
  return EFI_SUCCESS;
}

}  // namespace board
