#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Texts may change colour with ESC [ intensity ; foreground ; background m, where the colours are
// ANSI codes (30-37, 40-47) and each position may be empty.
namespace textui {

constexpr std::u16string_view kEscapeIntroducer = u"\x1b[";

struct ColourEscape {
  size_t length = 0;  // In characters, from ESC to 'm'.
  std::optional<uint8_t> intensity;
  std::optional<uint8_t> foreground;
  std::optional<uint8_t> background;

  // The text attribute with the given positions replaced; an unknown code gives black.
  uint8_t ApplyTo(uint8_t attribute) const;
};

// The escape with which `text` begins, if any.
std::optional<ColourEscape> ParseColorEscape(std::u16string_view text);

// Points `escape` at the last escape in `text`; leaves it alone when there is none.
void CopyLastEscapeSequence(std::u16string_view text, std::u16string_view& escape);

// Also removes escapes whose ESC is spelt out as a backslash and "x1b".
std::u16string StripEscapeSequences(std::u16string_view text);

}  // namespace textui
