#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace gui {

// Which list an item wants for its widget. The list itself says what it is.
enum class ItemListKind : uint32_t {
  None = 0,
  TextLimits = 201,
  ChoiceList = 202,
  Signed8Limits = 204,
  Signed16Limits = 205,
  Signed32Limits = 206,
  Signed64Limits = 207,
  Unsigned8Limits = 208,
  Unsigned16Limits = 209,
  Unsigned32Limits = 210,
  Unsigned64Limits = 211,
  Progress = 212,  // A value bar's: there is no list.
};

// The display flags of a numeric question.
enum class NumericDisplay : uint8_t {
  SignedDecimal = 0x00,
  UnsignedDecimal = 0x10,
  Hexadecimal = 0x20,
};

// In characters.
struct TextLimits {
  friend bool operator==(const TextLimits&, const TextLimits&) = default;

  uint16_t minimum_length = 0;
  uint16_t maximum_length = 0;
};

// Read the two bounds with ReadNumber and the widget's value kind.
struct NumberLimits {
  friend bool operator==(const NumberLimits&, const NumberLimits&) = default;

  uint64_t minimum = 0;
  uint64_t maximum = 0;
  uint64_t step = 0;
  NumericDisplay display = NumericDisplay::SignedDecimal;
};

struct ChoiceList {
  friend bool operator==(const ChoiceList&, const ChoiceList&) = default;

  std::vector<std::u16string> options;
  // When not empty, a combo box shows this in place of the chosen option.
  std::u16string own_text = {};
};

// What a widget may choose from or must keep within: `std::get_if<ChoiceList>(&list)`.
using ItemList = std::variant<std::monostate, TextLimits, NumberLimits, ChoiceList>;

}  // namespace gui
