#include "textui/text/measure.h"

#include <algorithm>

#include "textui/screen/screen.h"
#include "textui/text/colour_escape.h"

namespace textui {
namespace {

size_t ColumnsOf(char16_t character) { return TextColumns({&character, 1}); }

// Removes the next wrapped line from the front of `rest`.
std::u16string_view TakeWrappedLine(std::u16string_view& rest, size_t columns) {
  // At least one character, or a glyph wider than the line would never be taken.
  const auto fitting = rest.substr(0, std::max<size_t>(CountCharsThatFit(rest, columns), 1));
  const size_t blank = fitting.rfind(u' ');
  if (fitting.size() == rest.size() || blank == std::u16string_view::npos || blank == 0) {
    rest.remove_prefix(fitting.size());
    return fitting;
  }
  rest.remove_prefix(blank + 1);
  return fitting.substr(0, blank);
}

}  // namespace

bool IsWideGlyph(char16_t character) {
  return character != 0 && character != kRightHalf && ColumnsOf(character) == 2;
}

size_t CountCharsThatFit(std::u16string_view text, size_t columns) {
  size_t used = 0;
  for (size_t count = 0; count < text.size(); ++count) {
    used += ColumnsOf(text[count]);
    if (used > columns) return count;
  }
  return text.size();
}

std::u16string_view CutToColumns(std::u16string_view text, size_t columns) {
  return text.substr(0, CountCharsThatFit(text, columns));
}

std::u16string Abbreviate(std::u16string_view text, size_t columns) {
  constexpr std::u16string_view kEllipsis = u"...";
  if (TextColumns(text) <= columns) return std::u16string(text);
  return std::u16string(CutToColumns(text, SaturatingSub(columns, kEllipsis.size())))
      .append(kEllipsis);
}

std::vector<std::u16string_view> SplitLines(std::u16string_view text) {
  std::vector<std::u16string_view> lines;
  while (!text.empty()) {
    lines.push_back(text.substr(0, text.find_first_of(u"\r\n")));
    text.remove_prefix(lines.back().size());
    if (text.starts_with(u'\r')) text.remove_prefix(1);
    if (text.starts_with(u'\n')) text.remove_prefix(1);
  }
  return lines;
}

std::vector<std::u16string> WrapTextToWidth(std::u16string_view text, size_t columns) {
  std::vector<std::u16string> wrapped;
  std::u16string_view escape;
  for (auto rest : SplitLines(text)) {
    do {
      const auto line = TakeWrappedLine(rest, columns);
      wrapped.emplace_back(line.starts_with(kEscapeIntroducer) ? u"" : escape).append(line);
      CopyLastEscapeSequence(line, escape);
    } while (!rest.empty());
  }
  return wrapped;
}

}  // namespace textui
