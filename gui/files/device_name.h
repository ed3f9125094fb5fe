#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace gui {

// A name of the form PREFIX:REST, such as "fs2:\logo.png". It refers to the text it was cut from.
struct DeviceName {
  static std::optional<DeviceName> Parse(std::string_view name);

  std::string_view prefix;
  std::string_view rest;
  std::optional<size_t> index;  // The first number anywhere in the name.
};

// "TEXT" or "TEXT:HEX".
struct NumberedText {
  static NumberedText Parse(std::string_view text);

  std::string_view text;
  uint64_t number = 0;
};

// Of the digits at the start of the text, after an optional "0x"; 0 when there are none.
uint64_t LeadingHexValue(std::string_view text);

// `prefix` must be in lower case.
bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix);

}  // namespace gui
