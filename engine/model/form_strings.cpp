#include "engine/model/form_strings.h"

#include "engine/hii/languages.h"
#include "engine/hii/strings.h"
#include "engine/hii/text_width.h"

namespace engine {
namespace {

std::u16string TextOf(EFI_HII_HANDLE handle, EFI_STRING_ID id) {
  return id != kNoString ? GetHiiString(handle, id).value_or(u"") : u"";
}

}  // namespace

size_t GetStringColumns(EFI_HII_HANDLE handle, EFI_STRING_ID id) {
  return TextColumns(TextOf(handle, id));
}

size_t GetWidestLineColumns(EFI_HII_HANDLE handle, EFI_STRING_ID id) {
  return WidestLineColumns(TextOf(handle, id));
}

EFI_STRING_ID SetStringAllLanguages(EFI_HII_HANDLE handle, EFI_STRING_ID id,
                                    std::u16string_view text) {
  for (const LanguageEntry& language : LanguageList()) {
    const EFI_STRING_ID result = SetHiiString(handle, id, language.code, text);
    if (result != kNoString) id = result;
  }
  return id;
}

void ClearStringAllLanguages(EFI_HII_HANDLE handle, EFI_STRING_ID id) {
  SetStringAllLanguages(handle, id, u"");
}

}  // namespace engine
