#include "frontend/password/password_layout.h"

#include "engine/hii/strings.h"
#include "frontend/parts.h"
#include "generated/image_ids.h"
#include "generated/string_ids.h"
#include "platform/text/format.h"

namespace frontend {
namespace {

constexpr int kPromptWidth = 290;
constexpr int kFieldWidth = 280;
constexpr int kFieldLeft = DialogShape::kContentLeft + kPromptWidth;
constexpr int kRowPitch = 44;
constexpr int kHintHeight = 20;

Layout Prompt(StringId text, int top) {
  return Body()
      .At(DialogShape::kContentLeft, top)
      .Size(kPromptWidth - theme::kGap, theme::kFieldHeight)
      .Text(text);
}

Layout Field(PasswordField id, int top, const PasswordForm& form) {
  return EditBox(id)
      .At(kFieldLeft, top)
      .Width(kFieldWidth)
      .List([limits = form.limits] { return limits; })
      .Value(gui::ValueKind::Password, [] { return std::u16string(); })
      .OnEvent(form.on_key);
}

}  // namespace

Layout BuildPasswordPage(const PasswordForm& form) {
  constexpr int kCurrentTop = DialogShape::kContentTop;
  const int new_top = kCurrentTop + (form.asks_current ? kRowPitch : 0);
  const int confirmation_top = new_top + kRowPitch;
  const int hint_top = confirmation_top + theme::kFieldHeight + theme::kGap;
  const std::u16string hint =
      platform::WideSPrint(engine::GetEngineString(StringId::PasswordLengthHint),
                           form.limits.minimum_length, form.limits.maximum_length);

  return Dialog({.icon = ImageId::LargeLockIcon,
                 .width = kFieldLeft + kFieldWidth + theme::kMargin,
                 .content_height = hint_top + kHintHeight - kCurrentTop},
                StringId::EnterPassword,
                {
                    Prompt(StringId::EnterCurrentPassword, kCurrentTop).OnlyIf(form.asks_current),
                    Field(PasswordField::Current, kCurrentTop, form).OnlyIf(form.asks_current),
                    Prompt(StringId::CreateNewPassword, new_top),
                    Field(PasswordField::New, new_top, form),
                    Prompt(StringId::ConfirmNewPassword, confirmation_top),
                    Field(PasswordField::Confirmation, confirmation_top, form),
                    Small().At(kFieldLeft, hint_top).Width(kFieldWidth).Text(hint),
                },
                {PushButton(StringId::Ok, form.ok), PushButton(StringId::Cancel, form.cancel)})
      .OnCancel(form.cancel)
      .HidingKeyboard();
}

}  // namespace frontend
