#pragma once

#include <string>

#include "protocols/colour_scheme.h"
#include "protocols/engine_action.h"
#include "textui/controls/control.h"

namespace textui {

// What the controls of a page have in common: a prompt, the colours of their frame, conditions, and
// the way in which a new value reaches the engine.
class FormControl : public Control {
 public:
  EFI_STATUS Initialize(const engine::ControlRecord& record) override;
  // Only a control in its normal state takes the focus.
  EFI_STATUS SetFocus(bool focused) override;
  // That of a prompt with a value beside it.
  Result<size_t> GetHeight(const FrameLayout* frame) override;

  // Counts a timer action, and reads the question again when its refresh is due.
  EFI_STATUS RefreshOnTimer();
  // Whether keys and clicks may change the value now.
  bool AcceptsInput() const { return focused_ && !record_.flags.read_only; }

 protected:
  // What Draw returns for a greyed-out control.
  static constexpr EFI_STATUS kDrawnGrey = 3;

  // The attributes to draw with in the control's present state.
  struct Look {
    EFI_STATUS status;
    uint8_t prompt;
    uint8_t value;  // Highlighted while the control has the focus.
    uint8_t plain_value;
  };

  // Fails for a control that is not shown.
  Result<Look> CurrentLook() const;

  std::u16string Text(EFI_STRING_ID id) const;
  std::u16string Prompt() const { return Text(record_.prompt); }
  size_t ValueLeft() const;
  size_t ValueWidth() const;

  // Cut to one row, or wrapped when the control has several.
  void DrawBlock(size_t column, size_t width, std::u16string_view text, uint8_t attribute) const;
  // Left of the value column.
  void DrawPrompt(uint8_t attribute) const;

  // The action's meaning; a pointer has one only inside the control.
  EngineAction CodeOf(const InputAction& action) const;

  // Stores an answer and runs the driver's callback, whose status it returns.
  EFI_STATUS ReportValue(ByteSpan value);
  EFI_STATUS ReportNumber(uint64_t value);
  EFI_STATUS RunChangeCallback();

  ColourScheme colours_;
};

// At least one.
size_t CountLines(std::u16string_view text, size_t columns);

// The "ERROR" box with that message.
void ShowError(StringId message);

}  // namespace textui
