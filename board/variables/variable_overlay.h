#pragma once

// On a real mainboard the boot manager owns the variables that describe the firmware's abilities.
// Under an emulator, another boot manager has run before ours: it has locked them, and at every
// start it replaces a PlatformLang that is not among its own languages.

#include "board/board.h"
#include "platform/firmware/variables.h"

namespace board {

inline constexpr platform::VariableName kPlatformLanguage{u"PlatformLang", kGlobalVariableGuid};
// The last value written to PlatformLang while the overlay was in place.
inline constexpr platform::VariableName kChosenLanguage{u"ChosenLanguage", kBoardVariableGuid};

// Until boot services end, PlatformLangCodes and OsIndicationsSupported can be written: the new
// values are kept in memory, and read in place of the locked ones.
EFI_STATUS StartVariableOverlay();

}  // namespace board
