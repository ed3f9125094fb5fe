#pragma once

#include "textui/controls/form_control.h"

namespace textui {

// A line of information: a prompt and a second text. It never takes the focus.
class TextControl final : public FormControl {
 public:
  EFI_STATUS Draw() override;
  EFI_STATUS HandleAction(InputAction& action) override;
  EFI_STATUS SetFocus(bool /*focused*/) override { return EFI_UNSUPPORTED; }
  Result<size_t> GetHeight(const FrameLayout* frame) override;

 private:
  std::u16string SecondText() const;
};

}  // namespace textui
