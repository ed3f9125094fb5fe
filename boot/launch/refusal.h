#pragma once

#include "uefi/types.h"

// The box that tells the user why a loader was not started. Other statuses show nothing.
namespace boot {

// For EFI_SECURITY_VIOLATION.
void ShowSecureBootViolation(EFI_STATUS status);
// For EFI_ACCESS_DENIED as well.
void ShowBootDeniedMessage(EFI_STATUS status);

}  // namespace boot
