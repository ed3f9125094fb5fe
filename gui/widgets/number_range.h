#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "gui/widgets/item_list.h"
#include "gui/widgets/item_value.h"

namespace gui {

// The numbers that a field accepts, signed or not as its kind says. Nothing here wraps around.
class NumberRange {
 public:
  NumberRange(const NumberLimits& limits, ValueKind kind) : limits_(limits), kind_(kind) {}

  // Of the longer of the two bounds, and at least 1.
  size_t GetLongestText() const;
  bool IsDigit(char16_t character) const;

  // Nothing for a text that is no number, or one that is too large for any field.
  std::optional<uint64_t> Parse(std::u16string_view text) const;
  std::u16string Format(uint64_t number) const;

  // The number lowered to a whole number of steps from the minimum; nothing outside the range.
  std::optional<uint64_t> Snap(uint64_t number) const;
  // What a typed text commits: parsed, then snapped; nothing for no number or one out of range.
  std::optional<uint64_t> ParseSnapped(std::u16string_view text) const;
  // The number itself when the step would pass the bound.
  uint64_t StepUp(uint64_t number) const;
  uint64_t StepDown(uint64_t number) const;

 private:
  // Compares and subtracts as unsigned, whatever the kind.
  uint64_t Rank(uint64_t number) const;
  uint64_t LowestRank() const;
  uint64_t HighestRank() const;

  NumberLimits limits_;
  ValueKind kind_;
};

}  // namespace gui
