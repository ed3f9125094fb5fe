#include "textui/text/colour_escape.h"

#include <array>

#include "uefi/simple_text_output.h"

namespace textui {
namespace {

constexpr std::u16string_view kSpeltIntroducer = u"\\x1b[";
// The numbers, their separators and the closing 'm'.
constexpr size_t kMaxBodyLength = 9;

constexpr uint8_t kFirstForegroundCode = 30;
constexpr uint8_t kFirstBackgroundCode = 40;
constexpr std::array<uint8_t, 8> kColoursInAnsiOrder = {
    EFI_BLACK, EFI_RED, EFI_GREEN, EFI_BROWN, EFI_BLUE, EFI_MAGENTA, EFI_CYAN, EFI_LIGHTGRAY};

uint8_t ColourOf(uint8_t code, uint8_t first_code) {
  const auto index = static_cast<uint8_t>(code - first_code);
  return index < kColoursInAnsiOrder.size() ? kColoursInAnsiOrder[index] : EFI_BLACK;
}

std::optional<ColourEscape> ParseAfter(std::u16string_view introducer, std::u16string_view text) {
  if (!text.starts_with(introducer)) return std::nullopt;
  ColourEscape escape;
  escape.length = introducer.size();
  std::optional<uint8_t> number;
  size_t separators = 0;
  for (const char16_t character : text.substr(introducer.size(), kMaxBodyLength)) {
    ++escape.length;
    if (character == u'm') {
      escape.background = number;
      return escape;
    }
    if (character != u';') {
      number = static_cast<uint8_t>(number.value_or(0) * 10 + character - u'0');
      continue;
    }
    ++separators;
    if (separators == 1) escape.intensity = number;
    if (separators == 2) escape.foreground = number;
    number.reset();
  }
  return std::nullopt;
}

}  // namespace

uint8_t ColourEscape::ApplyTo(uint8_t attribute) const {
  unsigned high = attribute >> 4;
  unsigned low = attribute & 0x0F;
  if (background) high = ColourOf(*background, kFirstBackgroundCode);
  if (foreground) low = ColourOf(*foreground, kFirstForegroundCode);
  if (intensity) low = *intensity != 0 ? low | EFI_BRIGHT : low & ~unsigned{EFI_BRIGHT};
  return static_cast<uint8_t>(high << 4 | low);
}

std::optional<ColourEscape> ParseColorEscape(std::u16string_view text) {
  return ParseAfter(kEscapeIntroducer, text);
}

void CopyLastEscapeSequence(std::u16string_view text, std::u16string_view& escape) {
  for (; !text.empty(); text.remove_prefix(1)) {
    if (const auto found = ParseColorEscape(text)) escape = text.substr(0, found->length);
  }
}

std::u16string StripEscapeSequences(std::u16string_view text) {
  std::u16string plain;
  while (!text.empty()) {
    auto escape = ParseColorEscape(text);
    if (!escape) escape = ParseAfter(kSpeltIntroducer, text);
    if (!escape) plain += text.front();
    text.remove_prefix(escape ? escape->length : 1);
  }
  return plain;
}

}  // namespace textui
