#pragma once

#include <string_view>

#include "uefi/types.h"

namespace engine {

// The text columns that a string takes; 0 for a missing one.
size_t GetStringColumns(EFI_HII_HANDLE handle, EFI_STRING_ID id);
// The same for the widest of its lines.
size_t GetWidestLineColumns(EFI_HII_HANDLE handle, EFI_STRING_ID id);

// Sets a string in every language of the platform; id 0 creates it. Returns its id, which is still
// 0 when no language took a new string.
EFI_STRING_ID SetStringAllLanguages(EFI_HII_HANDLE handle, EFI_STRING_ID id,
                                    std::u16string_view text);
void ClearStringAllLanguages(EFI_HII_HANDLE handle, EFI_STRING_ID id);

}  // namespace engine
