#include "frontend/password/password_page.h"

#include "engine/ifr/fields.h"
#include "engine/model/control_record.h"
#include "frontend/bridge/refresh.h"
#include "frontend/dialogs/confirm_dialog.h"
#include "frontend/password/password_check.h"
#include "frontend/password/password_layout.h"
#include "frontend/session/setup_session.h"
#include "frontend/tree/shown_page.h"
#include "generated/string_ids.h"
#include "gui/widgets/edit_box.h"

namespace frontend {
namespace {

using engine::ControlRecord;

struct PasswordPage {
  Ref<LayoutNode> page;
  ControlRecord question;
};

PasswordPage& Open() { return InSession<PasswordPage>(); }

// The typed texts are nowhere but in these boxes. Null for a field that the page does not have.
gui::CEditBox* BoxOf(PasswordField field) {
  const LayoutNode* node = Open().page ? Open().page->FindNodeById(field) : nullptr;
  return node != nullptr ? node->WidgetAs<gui::CEditBox>() : nullptr;
}

std::u16string TypedText(PasswordField field) {
  const gui::CEditBox* box = BoxOf(field);
  return box != nullptr ? box->GetEditText() : std::u16string();
}

void ClearPasswordFields() {
  using enum PasswordField;
  for (const PasswordField field : {Current, New, Confirmation}) {
    if (gui::CEditBox* box = BoxOf(field)) box->SetEditText({});
  }
}

// A password has to be typed at POST too, where only printable ASCII can be.
bool EditPasswordField(LayoutNode& /*field*/, gui::ItemEvent& event) {
  if (event.character == 0) return false;
  if (event.character < u' ' || event.character > u'~') {
    event.character = gui::ItemEvent::kRefusedCharacter;
  }
  return true;
}

void LeavePasswordPage() {
  ClearPasswordFields();
  Open().page = nullptr;
  ShowMainPage();
}

void Retry() { ShowPasswordPage(ControlRecord(Open().question)); }

void ClearOldPassword() {
  ClearPassword(ControlRecord(Open().question));
  ShowMainPage();
  RefreshCurrentEnginePage();
}

void PasswordPageOk() {
  PasswordEntries entries{TypedText(PasswordField::Current), TypedText(PasswordField::New),
                          TypedText(PasswordField::Confirmation)};
  const Result<PasswordCheckResult> result =
      CheckPasswordEntries(ControlRecord(Open().question), entries);
  // A driver's message box may have covered the page.
  if (!result) return ShowPage(*Open().page);

  LeavePasswordPage();
  switch (*result) {
    case PasswordCheckResult::Stored:
      return RefreshCurrentEnginePage();
    case PasswordCheckResult::AskToClear:
      return ShowConfirmDialog({StringId::Warning, StringId::ClearOldPasswordQuestion},
                               {.confirmed = ClearOldPassword, .declined = Retry});
    case PasswordCheckResult::Invalid:
      return ShowConfirmDialog({StringId::Error, StringId::InvalidPassword}, {.confirmed = Retry});
    case PasswordCheckResult::WrongCurrent:
      return ShowConfirmDialog({StringId::Error, StringId::WrongCurrentPassword},
                               {.confirmed = Retry});
  }
}

void PasswordPageCancel() { LeavePasswordPage(); }

}  // namespace

void ShowPasswordPage(const ControlRecord& question) {
  const engine::Opcode opcode = question.opcode();
  const PasswordForm form{.asks_current = CurrentPasswordExists(question),
                          .limits = {static_cast<uint16_t>(engine::GetQuestionMinimum(opcode)),
                                     static_cast<uint16_t>(engine::GetQuestionMaximum(opcode))},
                          .on_key = EditPasswordField,
                          .ok = PasswordPageOk,
                          .cancel = PasswordPageCancel};
  Open() = {.page = BuildPasswordPage(form), .question = question};
  ShowPage(*Open().page);
}

}  // namespace frontend
