#pragma once

#include "textui/controls/form_control.h"

namespace textui {

// A line of text that is typed in place. The first character replaces what is shown.
class EditControl : public FormControl {
 public:
  EFI_STATUS Draw() override;
  EFI_STATUS HandleAction(InputAction& action) override;

 protected:
  // Enter was pressed on `text_`.
  virtual EFI_STATUS Commit() = 0;

  EFI_STATUS Type(char16_t character);
  // Puts the text back as it was before the edit.
  EFI_STATUS Abandon();

  std::u16string text_;
  size_t max_length_ = 0;

 private:
  void BeginEdit();

  std::u16string saved_text_;
};

}  // namespace textui
