#include "board/flash/update_policy.h"

#include <optional>

#include "base/owners.h"
#include "base/resident.h"
#include "board/board.h"
#include "board/diagnostics/debug_log.h"
#include "board/flash/flash_service.h"
#include "board/flash/signature.h"
#include "platform/text/strings.h"
#include "uefi/security2.h"

namespace board {
namespace {

using Security = EFI_SECURITY2_ARCH_PROTOCOL;

struct ImageVerification {
  std::optional<ScopedValue<decltype(Security::FileAuthentication)>> hook;
};

EFI_STATUS EFIAPI Authenticate(const Security* self, const EFI_DEVICE_PATH_PROTOCOL* path,
                               const void* image, size_t size, bool boot_policy) {
  if (path != nullptr || image == nullptr) {
    return Resident<ImageVerification>().hook->previous()(self, path, image, size, boot_policy);
  }
  if (EndsWithTrustedSignature({static_cast<const uint8_t*>(image), size})) return EFI_SUCCESS;
  Log(u"board: refused an image without a trusted signature");
  return EFI_ACCESS_DENIED;
}

}  // namespace

EFI_STATUS StartFlashUpdate() {
  const FirmwareIdentity firmware = FlashService().Information->firmware;
  Log(u"board: firmware %a of %a", VersionText(firmware),
      platform::AsciiField(BytesOf(firmware.date)));
  return Publish(&FlashService(), ImageHandle()).status();
}

EFI_STATUS StartImageVerification() {
  Security* security = TRY(Require<Security>());
  Resident<ImageVerification>().hook.emplace(security->FileAuthentication, Authenticate);
  return EFI_SUCCESS;
}

}  // namespace board
