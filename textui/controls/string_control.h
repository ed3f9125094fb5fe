#pragma once

#include "textui/controls/form_control.h"

namespace textui {

// A text question. Enter edits it in a pop-up.
class StringEditControl final : public FormControl {
 public:
  EFI_STATUS Draw() override;
  EFI_STATUS HandleAction(InputAction& action) override;
  Result<size_t> GetHeight(const FrameLayout* frame) override;

 private:
  std::u16string StoredText() const;
};

// Whether a text that is not empty is as long as the string or password question wants it.
bool HasAllowedLength(const engine::ControlRecord& question, std::u16string_view text);

}  // namespace textui
