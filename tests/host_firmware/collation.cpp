#include "tests/host_firmware/collation.h"

#include <string_view>

#include "platform/text/strings.h"

namespace host {
namespace {

using platform::ToUpper;
using Self = EFI_UNICODE_COLLATION_PROTOCOL;

// `set` is what stands between the brackets: single characters, and ranges such as a-z.
bool IsInSet(char16_t character, std::u16string_view set) {
  while (!set.empty()) {
    const size_t last = set.size() >= 3 && set[1] == u'-' ? 2 : 0;
    if (character >= ToUpper(set[0]) && character <= ToUpper(set[last])) return true;
    set.remove_prefix(last + 1);
  }
  return false;
}

bool Matches(std::u16string_view text, std::u16string_view pattern) {
  if (pattern.empty()) return text.empty();
  if (pattern[0] == u'*')
    return Matches(text, pattern.substr(1)) || (!text.empty() && Matches(text.substr(1), pattern));
  if (text.empty()) return false;
  const char16_t first = ToUpper(text[0]);
  if (pattern[0] != u'[') {
    return (pattern[0] == u'?' || ToUpper(pattern[0]) == first) &&
           Matches(text.substr(1), pattern.substr(1));
  }
  const size_t end = pattern.find(u']');
  return end != pattern.npos && IsInSet(first, pattern.substr(1, end - 1)) &&
         Matches(text.substr(1), pattern.substr(end + 1));
}

intptr_t EFIAPI StriColl(Self*, const char16_t* left, const char16_t* right) {
  while (*left != 0 && ToUpper(*left) == ToUpper(*right)) {
    ++left;
    ++right;
  }
  return ToUpper(*left) - ToUpper(*right);
}

bool EFIAPI MetaiMatch(Self*, const char16_t* text, const char16_t* pattern) {
  return Matches(text, pattern);
}

void EFIAPI StrLwr(Self*, char16_t* text) {
  for (; *text != 0; ++text) *text = platform::ToLower(*text);
}

void EFIAPI StrUpr(Self*, char16_t* text) {
  for (; *text != 0; ++text) *text = ToUpper(*text);
}

}  // namespace

Self EnglishCollation() { return {StriColl, MetaiMatch, StrLwr, StrUpr, nullptr, nullptr, "en"}; }

}  // namespace host
