#pragma once

#include "uefi/hob.h"

namespace platform {

// The first hand-off block; null on a platform that publishes none.
const EFI_HOB_GENERIC_HEADER* GetHobList();

EFI_BOOT_MODE GetBootMode();

// The first capsule block behind `after`; null when there is none.
const EFI_HOB_UEFI_CAPSULE* FindNextCapsuleHob(const EFI_HOB_GENERIC_HEADER* after);

}  // namespace platform
