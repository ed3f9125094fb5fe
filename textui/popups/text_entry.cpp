#include "textui/popups/text_entry.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "base/owners.h"
#include "engine/hii/strings.h"
#include "engine/links.h"
#include "platform/text/strings.h"
#include "textui/popups/modal_loop.h"
#include "textui/popups/popup_edit.h"
#include "textui/screen/text_console.h"
#include "textui/text/measure.h"
#include "uefi/simple_text_output.h"

namespace textui {
namespace {

// An edit that is one line of a window, "Label  [text]", instead of a pop-up of its own. Its
// position is that of the opening bracket.
class FieldEdit : public PopupEdit {
 public:
  FieldEdit(EFI_HII_HANDLE strings, const TextEntryField& field)
      : label_(engine::GetHiiString(strings, field.label).value_or(u"")) {
    SetMaxLength(field.max_length);
    SetMasked(field.masked != 0);
    SetText(platform::TerminatedText(field.text, field.max_length));
  }

  size_t LabelColumns() const { return TextColumns(label_); }

  EFI_STATUS Draw() override {
    const uint8_t frame = focused_ ? background_ | EFI_WHITE : attribute();
    const size_t row = rect_.top;
    DrawTextAt(SaturatingSub(rect_.left, LabelColumns() + 2), row, label_, frame);
    DrawTextAt(rect_.left, row, u"[", frame);
    DrawTextAt(rect_.left + max_length() + 1, row, u"]", frame);
    DrawRepeated(rect_.left + 1, row, max_length(), u' ', focused_ ? foreground_ : attribute());
    DrawTextAt(rect_.left + 1, row, CutToColumns(ShownText(), max_length()),
               focused_ ? kHighlightAttribute : attribute());
    MarkLinesDirty(row, row);
    return EFI_SUCCESS;
  }

  void PlaceCursor(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL& console) const {
    const size_t used = std::min(TextColumns(ShownText()), max_length());
    console.SetAttribute(&console, attribute());
    console.SetCursorPosition(&console, rect_.left + 1 + used, rect_.top);
    console.EnableCursor(&console, text().size() < max_length());
  }

 private:
  std::u16string label_;
};

class TextEntry {
 public:
  TextEntry(EFI_HII_HANDLE strings, std::span<TextEntryField> fields, TextEntryCheck check)
      : fields_(fields), check_(check) {
    for (const auto& field : fields) edits_.push_back(std::make_unique<FieldEdit>(strings, field));
  }

  // EFI_UNSUPPORTED when the window does not fit the screen.
  EFI_STATUS LayOut(const std::u16string& title) {
    size_t labels = 0;
    size_t values = 0;
    for (const auto& edit : edits_) {
      labels = std::max(labels, edit->LabelColumns());
      values = std::max(values, edit->max_length());
    }
    size_t width = labels + values + 12;
    value_column_ = labels + 6;
    if (TextColumns(title) > width) {
      width = TextColumns(title) + 8;
      value_column_ = labels + (width - values - labels - 2) / 2;
    }
    if (width + 2 > ScreenColumns()) return EFI_UNSUPPORTED;
    window_.SetTitle(title);
    window_.SetSize(width, edits_.size() + 2);
    return EFI_SUCCESS;
  }

  EFI_STATUS RunTextEntryLoop() {
    TRY(CheckKeysCanArrive());
    window_.SaveScreenBelow();
    TRY(RunModalLoop([this] { Draw(); },
                     [this](InputAction& action) {
                       if (action.kind == ActionKind::Key) HandleKey(action);
                       return outcome_.has_value();
                     },
                     [this] { PlaceCursor(); }));
    if (outcome_ != EFI_SUCCESS) return EFI_ABORTED;
    for (size_t i = 0; i < fields_.size(); ++i) {
      platform::StoreText(edits_[i]->text(), {fields_[i].text, fields_[i].max_length + size_t{1}});
    }
    return EFI_SUCCESS;
  }

 private:
  void Draw() {
    window_.Draw();
    for (size_t i = 0; i < edits_.size(); ++i) {
      edits_[i]->SetPosition(window_.rect().left + value_column_, window_.rect().top + 1 + i);
      edits_[i]->SetFocus(i == current_);
      edits_[i]->Draw();
    }
  }

  void PlaceCursor() {
    auto* console = System().ConOut;
    if (console != nullptr && !cursor_placed_) edits_[current_]->PlaceCursor(*console);
    cursor_placed_ = true;
  }

  void HandleKey(InputAction& action) {
    cursor_placed_ = false;
    const size_t last = edits_.size() - 1;
    switch (action.Code()) {
      case EngineAction::Up:
        current_ = SaturatingSub(current_, 1);
        break;
      case EngineAction::Enter:
        if (current_ == last) outcome_ = EFI_SUCCESS;
        [[fallthrough]];
      case EngineAction::Down:
      case EngineAction::Tab:
        current_ = std::min(current_ + 1, last);
        break;
      case EngineAction::Home:
        current_ = 0;
        break;
      case EngineAction::End:
        current_ = last;
        break;
      case EngineAction::Escape:
        outcome_ = EFI_ABORTED;
        break;
      default:
        const auto character = PopupEdit::TypedCharacter(action);
        if (!character || Accepts(*character)) edits_[current_]->HandleAction(action);
    }
  }

  bool Accepts(char16_t character) const {
    switch (fields_[current_].accepts) {
      case CharacterClass::Digits:
        return platform::IsDigit(character);
      case CharacterClass::Letters:
        return platform::IsLetter(character);
      case CharacterClass::LettersAndDigits:
        return platform::IsLetter(character) || platform::IsDigit(character);
      case CharacterClass::Checked:
        return check_ == nullptr || check_(static_cast<uint16_t>(current_), character,
                                           edits_[current_]->text().c_str()) != 0;
      default:
        return true;
    }
  }

  std::span<TextEntryField> fields_;
  TextEntryCheck check_;
  PopupWindow window_{PopupWindow::Style::Boxed};
  std::vector<std::unique_ptr<FieldEdit>> edits_;
  size_t value_column_ = 0;
  size_t current_ = 0;
  bool cursor_placed_ = false;
  std::optional<EFI_STATUS> outcome_;
};

bool IsUsable(const TextEntryField& field) { return field.text != nullptr && field.max_length > 0; }

}  // namespace

EFI_STATUS ShowTextEntryPopup(EFI_HII_HANDLE strings, EFI_STRING_ID title,
                              std::span<TextEntryField> fields, TextEntryCheck check) {
  const auto title_text = strings != nullptr ? engine::GetHiiString(strings, title) : std::nullopt;
  if (!title_text) return EFI_UNSUPPORTED;
  if (fields.empty() || !std::all_of(fields.begin(), fields.end(), IsUsable)) {
    return EFI_INVALID_PARAMETER;
  }
  constexpr size_t kFrameAndTitleRows = 4;
  if (fields.size() + kFrameAndTitleRows > ScreenRows()) return EFI_UNSUPPORTED;

  const ScopedTpl lowered(TPL_APPLICATION);
  const ScopedTextConsole visible;
  auto* console = System().ConOut;
  const bool cursor_was_visible = console != nullptr && console->Mode->CursorVisible;
  // After the window has gone, whose last flush hides the cursor.
  const OnExit leave([&] {
    if (console != nullptr) console->EnableCursor(console, cursor_was_visible);
    engine::RequestTextRedraw();
  });

  TextEntry entry(strings, fields, check);
  TRY(entry.LayOut(*title_text));
  return entry.RunTextEntryLoop();
}

}  // namespace textui
