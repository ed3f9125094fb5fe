#include "textui/popups/question_edit.h"

#include "base/owners.h"
#include "engine/hii/strings.h"
#include "platform/text/strings.h"
#include "textui/input/input_action.h"
#include "textui/popups/modal_loop.h"
#include "textui/popups/popup_edit.h"
#include "uefi/simple_text_output.h"

namespace textui {
namespace {

EFI_STATUS RunEdit(PopupEdit& edit, std::u16string& text) {
  EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* console = System().ConOut;
  if (console == nullptr) return EFI_NOT_READY;
  const OnExit restore_cursor([console, visible = console->Mode->CursorVisible] {
    console->EnableCursor(console, visible);
  });

  std::optional<EFI_STATUS> outcome;
  edit.SetCallback([&](std::optional<std::u16string_view> typed) {
    outcome = typed ? EFI_SUCCESS : EFI_UNSUPPORTED;
    if (!typed) return;
    platform::SecureFreeString(text);
    text = *typed;
  });
  const auto handle = [&](InputAction& action) {
    edit.HandleAction(action);
    return outcome.has_value();
  };
  const auto show_cursor = [&] {
    console->SetAttribute(console, edit.attribute());
    console->SetCursorPosition(console, edit.cursor().column, edit.cursor().row);
    console->EnableCursor(console, true);
  };
  TRY(RunModalLoop([&] { edit.Draw(); }, handle, show_cursor));
  return *outcome;
}

}  // namespace

EFI_STATUS AskStringText(const engine::ControlRecord& question, std::u16string& text) {
  PopupEdit edit;
  TRY(edit.Initialize(question));
  edit.SetText(text);
  return RunEdit(edit, text);
}

EFI_STATUS AskPasswordText(const engine::ControlRecord& question, StringId title,
                           std::u16string& text) {
  engine::ControlRecord titled = question;
  titled.handle = engine::OwnStrings();
  titled.prompt = Raw(title);
  PopupEdit edit;
  edit.SetMasked(true);
  TRY(edit.Initialize(titled));
  return RunEdit(edit, text);
}

}  // namespace textui
