#pragma once

#include "uefi/types.h"

namespace boot {

// Turns the keys pressed during POST into requests for the boot flow: setup, the boot menu or a
// hot key's option. Tab leaves the logo.
EFI_STATUS PollPostKeys();

// Whether setup was requested or an action code is pending. No further key counts then.
bool IsRequestPending();

// Runs HOOK_POLL_POST_KEYS.
void RunPostKeyHooks();

// The same as a timer's notify function.
void EFIAPI PollPostKeysOnTimer(EFI_EVENT timer, void* context);

}  // namespace boot
