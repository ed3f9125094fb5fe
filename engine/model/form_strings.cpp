#include "engine/model/form_strings.h"

#include <algorithm>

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
  constexpr std::u16string_view kLineBreak = u"\r\n";
  const std::u16string text = TextOf(handle, id);
  size_t widest = 0;
  for (size_t start = 0; start < text.size();) {
    const size_t end = std::min(text.find(kLineBreak, start), text.size());
    widest = std::max(widest, TextColumns(std::u16string_view(text).substr(start, end - start)));
    start = end + kLineBreak.size();
  }
  return widest;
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
