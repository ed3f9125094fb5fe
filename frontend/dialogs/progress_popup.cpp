/*
 * Draws a progress box once per call and gives control back to the caller, who does the actual
 * work in between. Title, message, percentage and value live in the session; the widgets read them
 * through callbacks, so a call changes the state, refreshes the page and draws it. The page is
 * built by the first drawing and reused until CloseProgressPopup drops it. Opening hides the
 * cursor and stops the pointer, and closing undoes both, so an opened box has to be closed.
 */
#include "frontend/dialogs/progress_popup.h"

#include "base/owners.h"
#include "base/services.h"
#include "engine/hii/strings.h"
#include "frontend/dialogs/modal.h"
#include "frontend/parts.h"
#include "frontend/session/launcher.h"
#include "frontend/session/setup_session.h"
#include "frontend/tree/realisation.h"
#include "frontend/tree/shown_page.h"
#include "generated/image_ids.h"
#include "generated/string_ids.h"
#include "gui/core/application.h"
#include "gui/scene/layer.h"
#include "gui/scene/root_view.h"
#include "platform/text/format.h"
#include "protocols/pointer_driver.h"

namespace frontend {
namespace {

constexpr uint32_t kPointerAtRest = 0;

struct ProgressPopup {
  Ref<LayoutNode> page;
  // The default texts apply until a caller brings its own. Closing drops just the page, so the
  // last texts carry over to the next box.
  std::u16string title = engine::GetEngineString(StringId::ProgressTitle);
  std::u16string message = engine::GetEngineString(StringId::ProgressMessage);
  std::u16string percentage;
  uint64_t value = 0;
};

ProgressPopup& Progress() { return InSession<ProgressPopup>(); }

Layout BuildProgressPopup() {
  constexpr DialogShape kShape{.icon = ImageId::LargeHistoryIcon, .content_height = 112};
  constexpr int kLeft = DialogShape::kContentLeft;
  constexpr int kTop = DialogShape::kContentTop;
  constexpr int kWidth = kShape.content_width();
  // The texts and the value are callbacks without captures that look up the session state on every
  // refresh. Within the height of 112 the message takes 64, the bar starts at 72 and the
  // percentage at 92. There are no buttons, so ending the loop is left to the single pass set in
  // Draw.
  return Dialog(
      kShape, [] { return Progress().title; },
      {
          Paragraph().At(kLeft, kTop).Size(kWidth, 64).Text([] { return Progress().message; }),
          ProgressBar()
              .At(kLeft, kTop + 72)
              .Width(kWidth)
              .Value(gui::ValueKind::Signed64, [] { return Progress().value; }),
          Small().At(kLeft, kTop + 92).Width(kWidth).Text([] { return Progress().percentage; }),
      },
      {});
}

void ShowPointer(bool shown) {
  gui::GetRootView().GetCursorLayer().SetVisible(shown);
  // The pointer driver is optional; without it the cursor is still hidden or shown.
  if (auto* pointer = Locate<POINTER_DRIVER_PROTOCOL>()) {
    pointer->SetSpeed(pointer, shown ? POINTER_DRIVER_PROTOCOL::kSetupSpeed : kPointerAtRest);
  }
}

void SetTexts(const char16_t* title, const char16_t* message) {
  if (title != nullptr) Progress().title = title;
  if (message != nullptr) Progress().message = message;
}

void Draw(uint64_t value, std::u16string percentage) {
  ProgressPopup& popup = Progress();
  popup.value = value;
  popup.percentage = std::move(percentage);
  // Built on demand, so an update also works without an open before it.
  if (!popup.page) popup.page = BuildProgressPopup();
  // A reused page still holds the values of the last drawing until its callbacks are asked again.
  RefreshPageValues(*popup.page);

  // A timer's notify function may draw, but it may not read the keyboard.
  if (CurrentTpl() > TPL_APPLICATION) {
    // Shows and draws the page without entering the modal loop, which handles input.
    ShowPage(*popup.page);
    return DrawNow();
  }
  gui::GuiApplication& application = gui::GetGuiApplication();
  // Makes the loop in RunPopup return after one pass. It is switched off again afterwards, or the
  // next ordinary pop-up would not wait for its answer.
  application.SetModalSinglePass(true);
  RunPopup(*popup.page);
  application.SetModalSinglePass(false);
}

}  // namespace

void OpenProgressPopup(const char16_t* title, const char16_t* message, uint64_t percent) {
  SetTexts(title, message);
  ShowPointer(false);
  // The empty text removes a percentage left from an earlier box; the first update writes a new
  // one.
  Draw(percent, u"");
}

void UpdateProgressPopup(const char16_t* title, const char16_t* message, uint64_t percent) {
  SetTexts(title, message);
  Draw(percent, platform::WideSPrint(engine::GetEngineString(StringId::ProgressPercent),
                                     static_cast<uint8_t>(percent)));
}

void CloseProgressPopup() {
  ShowPointer(true);
  // Makes the next drawing build a new page.
  Progress().page = nullptr;
  ShowMainPage();
}

EFI_STATUS EFIAPI GuiShowTextBox(TextBoxOperation operation, const char16_t* title,
                                 const char16_t* message, const char16_t* /*legend*/,
                                 uint64_t percent, void** box, PostKey* /*key*/) {
  // Without a console output nothing is drawn and no state changes.
  if (System().ConOut == nullptr) return EFI_NOT_READY;
  switch (operation) {
    case TextBoxOperation::Open:
      OpenProgressPopup(title, message, percent);
      break;
    case TextBoxOperation::Update:
      // An update without a box just stores the texts, which the next drawing then shows. `box` is
      // tested for null here and not written.
      if (box == nullptr) {
        SetTexts(title, message);
        return EFI_UNSUPPORTED;
      }
      UpdateProgressPopup(title, message, percent);
      break;
    case TextBoxOperation::Close:
      CloseProgressPopup();
      break;
  }
  return EFI_SUCCESS;
}

}  // namespace frontend
