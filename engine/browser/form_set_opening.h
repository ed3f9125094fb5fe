#pragma once

#include "uefi/types.h"

// When drivers hear that their forms open. The form sets whose pages setup was built with open as
// setup starts; another driver's form set opens when setup first shows one of its forms, as
// opening some of them costs more than all the rest of the start, and most are never visited.
// FORM_CLOSE, RETRIEVE at a discard and the other calls for all questions reach only open ones.
namespace engine {

enum class OpenAtEntry { kAll, kBuiltIn };

// FORM_OPEN for the form sets that open with setup, before their stores are read.
void OpenFormSetsAtEntry(OpenAtEntry which);

bool IsFormSetOpen(EFI_HII_HANDLE handle);

// Opens a loaded form set that is not open yet: FORM_OPEN, the changes that its driver made to its
// forms, its stores read again where nothing has changed them since they were read, then
// RETRIEVE. What the driver fills in is not counted as a change of the user's. The form set's
// pages may be new ones afterwards. Returns whether it opened now.
bool OpenFormSet(EFI_HII_HANDLE handle);

// Before something that reaches every form set: loading the defaults.
void OpenAllFormSets();

}  // namespace engine
