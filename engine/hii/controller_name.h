#pragma once

#include <optional>
#include <string>

#include "uefi/types.h"

namespace engine {

// The English name that a driver managing `controller` gives it, or gives its `child`.
std::optional<std::u16string> GetControllerNameFromDriver(EFI_HANDLE controller,
                                                          EFI_HANDLE child = nullptr);

}  // namespace engine
