#pragma once

#include "uefi/types.h"

// The board's hooks around a launch.
namespace boot {

// Leaves word for the platform that the user picked the entry, and boots it.
void BootMenuLaunchHook();

EFI_STATUS PlatformBeforeBootHook();
EFI_STATUS PlatformAfterBootHook();

// Starts the loader that the platform asks for, from the first fixed disk that has it.
void StartAlternateOsLoaderHook();

// A legacy boot that returned is not one to repeat next time.
EFI_STATUS DeleteLastBootHook();

// The legacy BIOS tries one device a call, so it is called again for the rest of the group.
EFI_STATUS RetryLegacyGroupHook();

}  // namespace boot
