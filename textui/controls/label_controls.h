#pragma once

// The controls that are a prompt across the whole frame, without a value.

#include "textui/controls/form_control.h"

namespace textui {

// Takes Enter and does nothing with it.
class LabelControl : public FormControl {
 public:
  EFI_STATUS Draw() override;
  EFI_STATUS HandleAction(InputAction& action) override;
  Result<size_t> GetHeight(const FrameLayout* frame) override;

 protected:
  virtual EFI_STATUS Activate() { return EFI_SUCCESS; }
};

// Loads the page's defaults of the button's default store.
class ResetButtonControl final : public LabelControl {
 private:
  EFI_STATUS Activate() override;
};

class ActionControl final : public LabelControl {
 public:
  EFI_STATUS HandleAction(InputAction& action) override;

 private:
  EFI_STATUS Activate() override;
};

}  // namespace textui
