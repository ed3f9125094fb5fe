#pragma once

#include <span>

#include "base/bytes.h"
#include "protocols/form_variable.h"
#include "uefi/status.h"

namespace board {

// Gives each variable its standard defaults when it is missing (the first boot) or has another size
// than the forms expect.
EFI_STATUS CreateFormVariables(std::span<const FormVariable> variables);

// Stores "StdDefaults" and "MfgDefaults": NVRAM images with the defaults of the stored variables.
EFI_STATUS PublishDefaultsImages(std::span<const FormVariable> variables);

}  // namespace board
