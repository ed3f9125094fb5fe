#pragma once

#include <string>

#include "uefi/status.h"

namespace board {

// Publishes PlatformLangCodes, and makes PlatformLang one of them.
EFI_STATUS StartLanguages();

// The value of PlatformLang.
std::string CurrentLanguage();

}  // namespace board
