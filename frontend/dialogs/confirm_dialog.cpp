/*
 * Puts a question or message on a page with a title, a body and one or two buttons, either without
 * waiting or in a modal loop. Without waiting, the page is kept in the session after the call
 * returns, so its handlers are wrapped by Answer, which takes the page down again. In the modal
 * case the handlers set a local variable and close the page, and RunDialog brings back a page
 * afterwards. The overloads that take ids or raw pointers turn them into strings first and end in
 * one of these two paths.
 */
#include "frontend/dialogs/confirm_dialog.h"

#include <algorithm>

#include "engine/hii/strings.h"
#include "frontend/dialogs/modal.h"
#include "frontend/parts.h"
#include "frontend/session/setup_session.h"
#include "frontend/tree/realisation.h"
#include "frontend/tree/shown_page.h"
#include "generated/image_ids.h"
#include "generated/string_ids.h"

namespace frontend {
namespace {

// The question that nobody is waiting for.
struct OpenQuestion {
  // Keeps the page alive once ShowConfirmDialog has returned and its local reference is gone.
  // Answer empties it.
  Ref<LayoutNode> dialog;
};

// Other drivers give only a text, so the title is all there is to go by.
ImageId IconFor(const std::u16string& title, BoxType buttons) {
  for (const StringId error : {StringId::Error, StringId::SubmitError, StringId::SaveFailed,
                               StringId::InconsistencyError}) {
    // The whole title has to match the engine's string; one that merely contains the word gets the
    // icon of its button set.
    if (title == engine::GetEngineString(error)) return ImageId::LargeErrorIcon;
  }
  if (title == engine::GetEngineString(StringId::Warning)) return ImageId::LargeWarningIcon;
  return buttons == BoxType::Ok ? ImageId::LargeInformationIcon : ImageId::LargeQuestionIcon;
}

DialogShape ShapeFor(const std::u16string& title, const std::u16string& message, BoxType buttons) {
  constexpr int kTallMessage = 160;
  constexpr int kWideDialog = 760;
  DialogShape shape{.icon = IconFor(title, buttons)};
  // The height depends on the width, so it is measured again below once the dialog has become
  // wider. A text of 200 at the default width passes the limit of 160 and is then wrapped for a
  // width of 760.
  if (ParagraphHeight(message, shape.content_width()) > kTallMessage) shape.width = kWideDialog;
  shape.content_height =
      std::min(ParagraphHeight(message, shape.content_width()), DialogShape::kMaxContentHeight);
  return shape;
}

Layout BuildConfirmDialog(const DialogShape& shape, const std::u16string& title, Layout content,
                          BoxType buttons, const ConfirmAction& action) {
  // Any type but YesNo gets the labels Ok and Cancel, and for BoxType::Ok the second button is
  // left out.
  const bool yes_no = buttons == BoxType::YesNo;
  return Dialog(shape, title,
                {content.At(DialogShape::kContentLeft, DialogShape::kContentTop)
                     .Size(shape.content_width(), shape.content_height)},
                {PushButton(yes_no ? StringId::Yes : StringId::Ok, action.confirmed),
                 PushButton(yes_no ? StringId::No : StringId::Cancel, action.declined)
                     .OnlyIf(buttons != BoxType::Ok)})
      .HidingKeyboard();
}

// The dialog leaves the screen first, so that whatever the answer shows does not lie on top of it.
std::function<void()> Answer(std::function<void()> handler) {
  return [answer = std::move(handler)] {
    // Emptying the slot before the handler runs lets the handler ask another question, which fills
    // the slot anew. The local reference keeps this dialog alive for the comparison below.
    const Ref<LayoutNode> dialog = std::exchange(InSession<OpenQuestion>().dialog, nullptr);
    UnrealizePageTree(*dialog);
    if (answer) answer();
    // If the handler showed a page of its own, that page is now the shown one and must stay.
    // Otherwise the dialog that was just taken down is still current and has to be replaced.
    if (ShownPage() == dialog.get()) ShowMainPage();
  };
}

std::u16string TextOrEmpty(const char16_t* text) { return text != nullptr ? text : u""; }

}  // namespace

void ShowConfirmDialog(const PromptDescriptor& prompt, ConfirmAction action) {
  ShowConfirmDialog(engine::GetEngineString(StringId{prompt.title}),
                    engine::GetEngineString(StringId{prompt.message}), std::move(action));
}

void ShowConfirmDialog(const std::u16string& title, const std::u16string& message,
                       ConfirmAction action) {
  ShowConfirmDialog(ShapeFor(title, message, BoxType::OkCancel), title, Paragraph().Text(message),
                    std::move(action));
}

void ShowConfirmDialog(const DialogShape& shape, const std::u16string& title, const Layout& content,
                       ConfirmAction action) {
  const ConfirmAction answers{Answer(std::move(action.confirmed)),
                              Answer(std::move(action.declined))};
  // Esc gets an Answer without a handler: the dialog comes down and the main page follows, but
  // neither action runs.
  const Ref<LayoutNode> dialog =
      BuildConfirmDialog(shape, title, content, BoxType::OkCancel, answers)
          .OnCancel(Answer(nullptr));
  InSession<OpenQuestion>().dialog = dialog;
  ShowPage(*dialog);
}

uint8_t ShowPromptDialog(const std::u16string& title, const std::u16string& message, BoxType type,
                         EarlyInput early) {
  const BoxType buttons = ButtonsOf(type);
  // Stays Cancel unless accept runs, so the second button and Esc merely have to close the page.
  uint8_t choice = kChoiceCancel;
  // Capturing the local by reference works because RunDialog returns only after the modal loop has
  // ended.
  const auto accept = [&choice] {
    choice = kChoiceOk;
    ClosePage();
  };
  const Ref<LayoutNode> dialog =
      BuildConfirmDialog(ShapeFor(title, message, buttons), title, Paragraph().Text(message),
                         buttons, {accept, ClosePage});
  RunDialog(*dialog, nullptr, early);
  return choice;
}

uint8_t ShowMessageBoxIdText(StringId title, const std::u16string& message, BoxType type,
                             EarlyInput early) {
  return ShowPromptDialog(engine::GetEngineString(title), message, type, early);
}

uint8_t ShowMessageBoxByIds(StringId title, StringId message, BoxType type, EarlyInput early) {
  return ShowMessageBoxIdText(title, engine::GetEngineString(message), type, early);
}

EFI_STATUS EFIAPI GuiShowMessageBox(const char16_t* title, const char16_t* message, BoxType type,
                                    uint8_t* choice) {
  // Either text may be null and then counts as empty. The answer goes out through `choice`, which
  // may be null too; the status is EFI_SUCCESS whichever button was used.
  const uint8_t answer = ShowPromptDialog(TextOrEmpty(title), TextOrEmpty(message), type);
  if (choice != nullptr) *choice = answer;
  return EFI_SUCCESS;
}

}  // namespace frontend
