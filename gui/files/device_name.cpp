#include "gui/files/device_name.h"

#include <algorithm>

#include "platform/text/strings.h"

namespace gui {

std::optional<DeviceName> DeviceName::Parse(std::string_view name) {
  const size_t colon = name.find(':');
  if (colon == std::string_view::npos || colon == 0) return std::nullopt;
  DeviceName parsed{.prefix = name.substr(0, colon), .rest = name.substr(colon + 1)};
  if (const size_t digit = name.find_first_of("0123456789"); digit != std::string_view::npos) {
    parsed.index = platform::WideDecimalToInt(platform::ToWide(name.substr(digit)));
  }
  return parsed;
}

NumberedText NumberedText::Parse(std::string_view text) {
  const size_t colon = text.find(':');
  if (colon == std::string_view::npos) return {text};
  return {text.substr(0, colon), LeadingHexValue(text.substr(colon + 1))};
}

uint64_t LeadingHexValue(std::string_view text) {
  if (StartsWithIgnoringCase(text, "0x")) text.remove_prefix(2);
  const std::string_view digits = text.substr(0, text.find_first_not_of("0123456789ABCDEFabcdef"));
  return platform::ParseHex(platform::ToWide(digits)).value_or(0);
}

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), text.begin(),
                    [](char wanted, char c) { return platform::ToLower(c) == wanted; });
}

}  // namespace gui
