#include "platform/firmware/hobs.h"

#include "base/services.h"

namespace platform {

const EFI_HOB_GENERIC_HEADER* GetHobList() {
  return static_cast<const EFI_HOB_GENERIC_HEADER*>(GetSystemConfigurationTable(kHobListGuid));
}

EFI_BOOT_MODE GetBootMode() {
  const EFI_HOB_GENERIC_HEADER* first = GetHobList();
  if (first == nullptr || first->HobType != EFI_HOB_TYPE_HANDOFF)
    return BOOT_WITH_FULL_CONFIGURATION;
  return reinterpret_cast<const EFI_HOB_HANDOFF_INFO_TABLE*>(first)->BootMode;
}

const EFI_HOB_UEFI_CAPSULE* FindNextCapsuleHob(const EFI_HOB_GENERIC_HEADER* after) {
  const EFI_HOB_GENERIC_HEADER* hob = after;
  while (hob != nullptr && hob->HobType != EFI_HOB_TYPE_END_OF_HOB_LIST &&
         hob->HobLength >= sizeof(*hob)) {
    hob = reinterpret_cast<const EFI_HOB_GENERIC_HEADER*>(reinterpret_cast<const uint8_t*>(hob) +
                                                          hob->HobLength);
    if (hob->HobType == EFI_HOB_TYPE_UEFI_CAPSULE &&
        hob->HobLength >= sizeof(EFI_HOB_UEFI_CAPSULE)) {
      return reinterpret_cast<const EFI_HOB_UEFI_CAPSULE*>(hob);
    }
  }
  return nullptr;
}

}  // namespace platform
