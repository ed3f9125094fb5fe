#pragma once

#include "uefi/types.h"

namespace boot {

// Works out the state of the six key databases, stores it in SecureVarPresent and publishes it.
// EFI_SECURITY_VIOLATION, with nothing changed, when a database is malformed.
EFI_STATUS UpdateSecureVarPresent();

// The setup-entry member. SecureVarPresent lives only until the next reset, so it is worked out
// before the forms first open on each boot. When a database is refused, it says only which
// databases exist: the page must not call a stored database absent.
EFI_STATUS UpdateSecureVarPresentAtSetupEntry();

// Copies SecureVarPresent and the secure-boot modes into the forms' values, so that an open page
// shows them at once.
void PublishSecureBootState();

}  // namespace boot
