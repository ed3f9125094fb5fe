#pragma once

#include "uefi/types.h"

// The board's hooks for the driver's entry and for POST.
namespace boot {

// Also finds the platform's password policy, and returns whether there is one.
EFI_STATUS InstallPostControlProtocol();

// Carries out a reset that a driver has put off until the POST screen is up.
void HandlePendingResetRequest();

// Tells other drivers that keys can be read: now, or else as soon as there is a console input.
void SignalConsoleInReady();

// The boot password check, unless the platform's policy waives it. Returns whether it asked.
bool CheckBootPasswordIfRequired();

EFI_STATUS PlatformPostKeyHook();

}  // namespace boot
