#include "gui/widgets/number_range.h"

#include <algorithm>

#include "gui/widgets/value_text.h"
#include "platform/text/strings.h"

namespace gui {
namespace {

constexpr uint64_t kSignBit = uint64_t{1} << 63;

}  // namespace

size_t NumberRange::GetLongestText() const {
  return std::max<size_t>({CountDigits(limits_.minimum, limits_.display, kind_),
                           CountDigits(limits_.maximum, limits_.display, kind_), 1});
}

bool NumberRange::IsDigit(char16_t character) const {
  return limits_.display == NumericDisplay::Hexadecimal
             ? platform::HexDigitValue(character).has_value()
             : platform::IsDigit(character);
}

std::optional<uint64_t> NumberRange::Parse(std::u16string_view text) const {
  const auto number = TextToValue(text, kind_, limits_.display).AsNumber();
  const bool shows_sign = IsSigned(kind_) && limits_.display == NumericDisplay::SignedDecimal;
  if (number && *number != 0 && shows_sign && (*number >= kSignBit) != text.starts_with(u'-')) {
    return std::nullopt;
  }
  return number;
}

std::u16string NumberRange::Format(uint64_t number) const {
  return NumberToText(number, kind_, limits_.display);
}

std::optional<uint64_t> NumberRange::Snap(uint64_t number) const {
  const uint64_t rank = Rank(number);
  if (rank < LowestRank() || rank > HighestRank()) return std::nullopt;
  return limits_.step != 0 ? number - (rank - LowestRank()) % limits_.step : number;
}

std::optional<uint64_t> NumberRange::ParseSnapped(std::u16string_view text) const {
  const auto typed = Parse(text);
  return typed ? Snap(*typed) : std::nullopt;
}

uint64_t NumberRange::StepUp(uint64_t number) const {
  const uint64_t rank = Rank(number);
  const bool has_room = rank <= HighestRank() && HighestRank() - rank >= limits_.step;
  return has_room ? number + limits_.step : number;
}

uint64_t NumberRange::StepDown(uint64_t number) const {
  const uint64_t rank = Rank(number);
  const bool has_room = rank >= LowestRank() && rank - LowestRank() >= limits_.step;
  return has_room ? number - limits_.step : number;
}

uint64_t NumberRange::Rank(uint64_t number) const {
  return IsSigned(kind_) ? number ^ kSignBit : number;
}

uint64_t NumberRange::LowestRank() const { return Rank(ReadNumber(limits_.minimum, kind_)); }

uint64_t NumberRange::HighestRank() const { return Rank(ReadNumber(limits_.maximum, kind_)); }

}  // namespace gui
