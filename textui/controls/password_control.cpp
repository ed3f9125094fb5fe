#include "textui/controls/password_control.h"

#include "base/owners.h"
#include "engine/browser/callbacks.h"
#include "engine/model/control_value.h"
#include "engine/variables/question_value.h"
#include "generated/string_ids.h"
#include "platform/text/strings.h"
#include "textui/browser/control_reports.h"
#include "textui/controls/string_control.h"
#include "textui/links.h"
#include "textui/popups/message_services.h"
#include "textui/popups/question_edit.h"

namespace textui {
namespace {

struct Secret {
  ~Secret() { platform::SecureFreeString(text); }

  std::u16string text;
};

EFI_STATUS Refuse(StringId reason) {
  ShowError(reason);
  return EFI_ABORTED;
}

}  // namespace

EFI_STATUS PasswordControl::Activate() {
  RunPasswordDialog();
  return EFI_SUCCESS;
}

EFI_STATUS PasswordControl::RunPasswordDialog() {
  if (HasPassword()) TRY(AskCurrentPassword());
  Secret password;
  TRY(AskNewPassword(password.text));
  if (IsDrivePassword() || !password.text.empty()) TRY(AskConfirmation(password.text));
  Store(password.text);
  return EFI_SUCCESS;
}

EFI_STATUS PasswordControl::Ask(StringId title, std::u16string& password) {
  TRY(AskPasswordText(record_, title, password));
  if (IsDrivePassword() || record_.variable == engine::EngineVariable::Passwords) {
    for (char16_t& character : password) character = platform::ToUpper(character);
  }
  return EFI_SUCCESS;
}

EFI_STATUS PasswordControl::AskCurrentPassword() {
  Secret current;
  TRY(Ask(StringId::EnterCurrentPassword, current.text));
  return CheckCurrentPassword(current.text) ? EFI_SUCCESS : Refuse(StringId::InvalidPassword);
}

EFI_STATUS PasswordControl::AskNewPassword(std::u16string& password) {
  for (;;) {
    TRY(Ask(StringId::CreateNewPassword, password));
    if (!HasAllowedLength(record_, password)) return Refuse(StringId::InvalidInputRange);
    if (!password.empty() || IsDrivePassword()) return EFI_SUCCESS;
    if (!HasPassword()) return Refuse(StringId::InvalidPassword);
    if (RunMessageBoxModal({StringId::Warning, StringId::ClearOldPasswordQuestion},
                           BoxType::YesNo) == kChoiceYes)
      return EFI_SUCCESS;
  }
}

EFI_STATUS PasswordControl::AskConfirmation(std::u16string_view password) {
  Secret again;
  TRY(Ask(StringId::ConfirmNewPassword, again.text));
  return again.text == password ? EFI_SUCCESS : Refuse(StringId::InvalidPassword);
}

void PasswordControl::Store(std::u16string_view password) {
  Bytes clear = PaddedPassword(record_, password);
  const OnExit wipe([&] { Wipe(clear); });
  engine::StageNewQuestionValue(&record_, clear);
  engine::SnapshotQuestionValue(&record_);
  if (IsError(OnPasswordReport(record_, password))) {
    engine::StageNewQuestionValue(nullptr, {});
    return ShowError(StringId::InvalidPassword);
  }
  if (IsDrivePassword()) Host().RefreshDriveStatus();
  RunChangeCallback();
}

bool PasswordControl::IsDrivePassword() const {
  return record_.variable == engine::EngineVariable::DriveSecurity;
}

bool PasswordControl::HasPassword() const {
  return IsDrivePassword() ? Host().HasDrivePassword(record_) : engine::HasStoredString(record_);
}

bool PasswordControl::CheckCurrentPassword(std::u16string_view typed) const {
  if (IsDrivePassword()) return Host().TryDrivePassword(record_, typed);
  Bytes candidate = StoredFormOfPassword(record_, typed);
  Bytes stored(candidate.size());
  const OnExit wipe([&] {
    Wipe(candidate);
    Wipe(stored);
  });
  return !IsError(engine::GetQuestionValue(record_.variable, record_.offset, stored)) &&
         stored == candidate;
}

}  // namespace textui
