#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"
#include "uefi/types.h"

// Reading and writing HII strings. Languages are ASCII tags such as "en-US".
namespace engine {

// What the functions that add or set a string return when they fail.
inline constexpr EFI_STRING_ID kNoString = 0xFFFF;
// Asks SetHiiString for a new id.
inline constexpr EFI_STRING_ID kNewString = 0;

// The handle with all bits set. Every function here takes it for the driver's own strings.
inline EFI_HII_HANDLE OwnStrings() { return reinterpret_cast<EFI_HII_HANDLE>(~uintptr_t{0}); }

// The string in `language`, or in CurrentLanguage() when none is given. A package list without
// that language answers in its best other one. Nothing when the string does not exist.
std::optional<std::u16string> GetHiiString(EFI_HII_HANDLE handle, EFI_STRING_ID id,
                                           std::string_view language = {});

// One of the driver's own strings in CurrentLanguage(); empty when it is missing.
std::u16string GetEngineString(StringId id);

// The string in the first that the package list has of: `language`, the platform language,
// English, any language.
Result<std::u16string> GetStringInLanguage(EFI_HII_HANDLE handle, EFI_STRING_ID id,
                                           std::string_view language);

// Like GetStringInLanguage, for the language that PlatformLang names at this moment.
Result<std::u16string> GetStringBestLanguage(EFI_HII_HANDLE handle, EFI_STRING_ID id);

// Sets the string `id`, or adds one for kNewString, in one language of the package list.
EFI_STRING_ID SetHiiString(EFI_HII_HANDLE handle, EFI_STRING_ID id, std::string_view language,
                           std::u16string_view text);

// Adds a string that reads the same in every platform language. HII strings cannot be deleted, so
// a text that changes often should keep its id and use SetStringAllLanguages.
EFI_STRING_ID AddStringAllLanguages(EFI_HII_HANDLE handle, std::u16string_view text);

// The same for a text that stays as it is: asking for it again gives the same id. Only setup may
// read the id of a text interned into another driver's list: setup holds the text itself, under
// an id for which the list has none.
EFI_STRING_ID InternString(EFI_HII_HANDLE handle, std::u16string_view text);

// Stops answering for the texts held under the list's ids that the list now has strings of its
// own for, after its packages have changed.
void CheckHeldTexts(EFI_HII_HANDLE handle);

// Forgets the driver's own texts that were kept from the database, for a list registered anew.
void ForgetOwnTexts();

// The languages of a package list, separated by ';'; empty when it has no strings.
std::string GetSupportedLanguages(EFI_HII_HANDLE handle);

}  // namespace engine
