#pragma once

#include "uefi/hii_config_access.h"

namespace engine {

// Configuration access for a form set whose stores are plain NVRAM variables and whose questions
// need no callback.
extern const EFI_HII_CONFIG_ACCESS_PROTOCOL VARIABLE_CONFIG_ACCESS;

}  // namespace engine
