#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "uefi/types.h"

namespace gui {

// What a widget's bound value means, and so how it is shown.
enum class ValueKind : uint32_t {
  None = 0,
  Unsigned8 = 101,
  Unsigned16 = 102,
  Unsigned32 = 103,
  Unsigned64 = 104,
  Text = 105,
  Choice = 106,  // Bound to an option list or combo box: the option's index. Otherwise a text.
  Checkbox = 107,
  Date = 108,
  Time = 109,
  Signed8 = 110,
  Signed16 = 111,
  Signed32 = 112,
  Signed64 = 113,
  Password = 114,
  DisplayText = 115,  // A text that is shown but never parsed back.
  ShortTime = 116,    // Hours and minutes.
};

constexpr bool IsSigned(ValueKind kind) {
  return kind >= ValueKind::Signed8 && kind <= ValueKind::Signed64;
}

constexpr bool IsNumeric(ValueKind kind) {
  return IsSigned(kind) || (kind >= ValueKind::Unsigned8 && kind <= ValueKind::Unsigned64);
}

// The ids of a reorderable list's items, in their order.
using ItemOrder = std::vector<uint16_t>;

// A value bar's value together with its maximum. A total of 0 means 100.
struct Share {
  uint64_t part = 0;
  uint64_t total = 0;

  friend bool operator==(const Share&, const Share&) = default;
};

// What a widget is bound to and what it reports: nothing, a number (also an option's index or a
// checkbox's state; a signed one in two's complement), a text, a moment, an order or a share.
class ItemValue {
 public:
  ItemValue() = default;
  ItemValue(uint64_t number) : held_(number) {}
  ItemValue(std::u16string text) : held_(std::move(text)) {}
  ItemValue(const EFI_TIME& time) : held_(Moment{time}) {}
  ItemValue(ItemOrder order) : held_(std::move(order)) {}
  ItemValue(Share share) : held_(share) {}

  bool IsEmpty() const { return held_.index() == 0; }

  // Each gives nothing when the value is of another type. A share's number is its part.
  std::optional<uint64_t> AsNumber() const;
  const std::u16string* AsText() const { return std::get_if<std::u16string>(&held_); }
  const EFI_TIME* AsTime() const { return std::get_if<Moment>(&held_); }
  const ItemOrder* AsOrder() const { return std::get_if<ItemOrder>(&held_); }
  const Share* AsShare() const { return std::get_if<Share>(&held_); }

  bool operator==(const ItemValue& other) const;

 private:
  // Compares to the second.
  struct Moment : EFI_TIME {
    bool operator==(const Moment& other) const;
  };

  std::variant<std::monostate, uint64_t, std::u16string, Moment, ItemOrder, Share> held_;
};

}  // namespace gui
