#pragma once

#include <functional>
#include <optional>
#include <string>

#include "protocols/engine_action.h"
#include "textui/popups/popup_window.h"

namespace textui {

// A pop-up in which one text is typed. Every copy of the text is wiped when it is destroyed.
class PopupEdit : public PopupWindow {
 public:
  // Gets the text after Enter, and nothing after Esc.
  using Callback = std::function<void(std::optional<std::u16string_view> text)>;

  struct Cursor {
    size_t column = 0;
    size_t row = 0;
  };

  ~PopupEdit() override;

  // For a string or password question: the title is the record's prompt, and the text starts
  // empty. Saves the screen.
  EFI_STATUS Initialize(const engine::ControlRecord& record) override;
  EFI_STATUS Draw() override;
  EFI_STATUS HandleAction(InputAction& action) override;

  void SetCallback(Callback callback) { callback_ = std::move(callback); }
  // A masked edit shows '*' for each character, and takes printable ASCII only.
  void SetMasked(bool masked) { masked_ = masked; }
  // Cut to the maximum length, which must be known by then.
  void SetText(std::u16string_view text);

  const std::u16string& text() const { return text_; }
  size_t max_length() const { return max_length_; }
  // As of the last draw: on the last character, or at the start of the entry when there is none.
  Cursor cursor() const { return cursor_; }

  // The character that the action would add to an edit with room for it.
  static std::optional<char16_t> TypedCharacter(const InputAction& action);

 protected:
  void SetMaxLength(size_t length);
  std::u16string ShownText() const;

 private:
  EngineAction CodeOf(const InputAction& action) const;
  void Type(const InputAction& action);
  void BeginEdit();
  void EndEdit(bool accepted);

  Callback callback_;
  bool masked_ = false;
  size_t max_length_ = 0;
  // Both are reserved at full length, so that no copy is left behind by growing.
  std::u16string text_;
  std::u16string backup_;
  Cursor cursor_;
};

}  // namespace textui
