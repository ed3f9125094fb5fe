#pragma once

#include "uefi/status.h"

namespace board {

// The records that steer the driver: the password policy, the reset request and the embedded
// controller's status register.
EFI_STATUS StartPolicies();

// The state of the firmware's TPM, which starts as the stored settings say.
EFI_STATUS StartTpm();

}  // namespace board
