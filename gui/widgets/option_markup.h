#pragma once

// The two marked-up forms that an option's text can take in a board's forms. A text that does not
// keep to its form is an ordinary text.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "gui/widgets/item_list.h"
#include "platform/graphics/colour.h"

namespace gui {

// "[:C_05_FFFF0000_FF0000FF]Turbo": the text's length, its colour and its background. The markup
// is never shown: an option with no text to show (a length of 0, or a text cut short) leaves
// what was shown before, and its colours, as they were.
struct ColouredOption {
  std::u16string_view text;
  platform::Colour colour;
  platform::Colour background;
};

std::optional<ColouredOption> ParseColouredOption(std::u16string_view option);

// "[:S_04_R____]Off" as the third of three options. It is never listed. Unless its letter is 'N',
// the question shows this status in place of its value.
struct OptionStatus {
  // The status takes the place of the first `length` characters of the value. A length that counts
  // the status's terminator ends the text there.
  std::u16string LaidOver(std::u16string_view value) const;

  std::u16string_view text;
  size_t length;
  platform::Colour colour;
};

bool IsOptionStatusHeader(std::u16string_view option);
// Nothing for a question that shows its value.
std::optional<OptionStatus> ParseOptionStatusHeader(const ChoiceList& choices);

// The options that the user may choose from are the first so many.
size_t CountListedOptions(const ChoiceList& choices);

}  // namespace gui
