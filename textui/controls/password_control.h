#pragma once

#include "textui/controls/label_controls.h"

namespace textui {

// Enter asks for the current password, if there is one, then for the new one twice.
class PasswordControl final : public LabelControl {
 private:
  EFI_STATUS Activate() override;

  // Each step fails when the user cancels, and when it has shown why it refuses.
  EFI_STATUS RunPasswordDialog();
  EFI_STATUS AskCurrentPassword();
  EFI_STATUS AskNewPassword(std::u16string& password);
  EFI_STATUS AskConfirmation(std::u16string_view password);
  EFI_STATUS Ask(StringId title, std::u16string& password);
  void Store(std::u16string_view password);

  bool IsDrivePassword() const;
  bool HasPassword() const;
  bool CheckCurrentPassword(std::u16string_view typed) const;
};

}  // namespace textui
