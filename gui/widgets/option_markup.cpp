#include "gui/widgets/option_markup.h"

#include <algorithm>

#include "platform/text/strings.h"

namespace gui {
namespace {

constexpr size_t kLengthAt = 4;
constexpr size_t kLengthDigits = 2;

constexpr std::u16string_view kColouredPrefix = u"[:C";
constexpr size_t kColourAt = 7;
constexpr size_t kBackgroundAt = 16;
constexpr size_t kColourDigits = 8;
constexpr size_t kColouredTextAt = 25;

constexpr std::u16string_view kStatusPrefix = u"[:";
constexpr size_t kOptionsWithStatus = 3;
constexpr size_t kModeAt = 2;
constexpr size_t kColourLetterAt = 7;
constexpr size_t kStatusHeaderEnd = 12;
constexpr size_t kLongestStatus = 128;
constexpr platform::Colour kRedStatus = 0xFFFF0037;

bool HasStatusOption(const ChoiceList& choices) {
  return choices.options.size() == kOptionsWithStatus &&
         IsOptionStatusHeader(choices.options.back());
}

// Anything but an upper-case hexadecimal digit counts as 0.
size_t StatusDigit(char16_t c) {
  return c == platform::ToUpper(c) ? platform::HexDigitValue(c).value_or(0) : 0;
}

}  // namespace

std::optional<ColouredOption> ParseColouredOption(std::u16string_view option) {
  if (!option.starts_with(kColouredPrefix) || option.size() < kColouredTextAt) return std::nullopt;
  const auto length = platform::ParseHex(option.substr(kLengthAt, kLengthDigits));
  if (!length) return std::nullopt;
  // A length of 0 shows nothing: whatever was shown before stays, in its colours.
  if (*length == 0) return ColouredOption{.text = {}, .colour = 0, .background = 0};
  const auto colour = platform::ParseHex(option.substr(kColourAt, kColourDigits));
  const auto background = platform::ParseHex(option.substr(kBackgroundAt, kColourDigits));
  if (!colour || !background) return std::nullopt;
  return ColouredOption{option.substr(kColouredTextAt, *length),
                        static_cast<platform::Colour>(*colour),
                        static_cast<platform::Colour>(*background)};
}

std::u16string OptionStatus::LaidOver(std::u16string_view value) const {
  std::u16string shown(text.substr(0, length));
  if (length <= text.size()) shown += value.substr(std::min(length, value.size()));
  return shown;
}

bool IsOptionStatusHeader(std::u16string_view option) {
  return option.starts_with(kStatusPrefix) && option.size() > kStatusHeaderEnd &&
         option[kStatusHeaderEnd] == u']';
}

std::optional<OptionStatus> ParseOptionStatusHeader(const ChoiceList& choices) {
  if (!HasStatusOption(choices)) return std::nullopt;
  const std::u16string_view header = choices.options.back();
  if (header[kModeAt] == u'N') return std::nullopt;
  return OptionStatus{header.substr(kStatusHeaderEnd + 1, kLongestStatus),
                      StatusDigit(header[kLengthAt]) << 4 | StatusDigit(header[kLengthAt + 1]),
                      header[kColourLetterAt] == u'R' ? kRedStatus : platform::kWhite};
}

size_t CountListedOptions(const ChoiceList& choices) {
  return choices.options.size() - (HasStatusOption(choices) ? 1 : 0);
}

}  // namespace gui
