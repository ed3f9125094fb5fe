#pragma once

#include <optional>

#include "engine/ifr/fields.h"
#include "textui/controls/edit_control.h"

namespace textui {

// A number with a range and a step, shown in hexadecimal, or in decimal with or without a sign.
class NumericControl final : public EditControl {
 public:
  EFI_STATUS Initialize(const engine::ControlRecord& record) override;
  // Both go through Handlers().
  EFI_STATUS Draw() override;
  EFI_STATUS HandleAction(InputAction& action) override;

  static EFI_STATUS BuiltInDraw(NumericControl& control);
  static EFI_STATUS BuiltInAction(NumericControl& control, InputAction& action);

 private:
  // Holds every signed and every unsigned 64-bit number, and the sum of any two.
  using Number = __int128;

  EFI_STATUS Commit() override;
  EFI_STATUS HandleInput(InputAction& action);
  EFI_STATUS StepNumericValue(bool up);

  Number FromBits(uint64_t bits) const;
  bool IsNumericInRange(Number value) const { return value >= minimum_ && value <= maximum_; }
  Number ReadValue() const;
  std::optional<Number> ParseText() const;
  std::u16string FormatNumericText(Number value) const;
  std::optional<uint8_t> DigitValue(char16_t character) const;

  engine::NumberFormat format_ = engine::NumberFormat::Hexadecimal;
  size_t width_ = 1;
  Number minimum_ = 0;
  Number maximum_ = 0;
};

}  // namespace textui
