#pragma once

#include "uefi/types.h"

namespace driver {

EFI_STATUS EngineEntryPoint(EFI_HANDLE image);

}  // namespace driver
