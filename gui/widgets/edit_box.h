#pragma once

#include <optional>
#include <string>

#include "gui/text/text_view.h"
#include "gui/widgets/interactive_widget.h"
#include "gui/widgets/number_range.h"

namespace gui {

// One line for a text, a password or a number, as the value kind says; the item list gives its
// TextLimits or NumberLimits. It reports EditStarted before it changes, and Commit on Enter. With
// CommitOnChange the first key replaces the text, and leaving the box or stepping commits too.
//
// A password is reported key by key, under the key's action and with ItemEvent::character; see also
// ItemContext::WantsPasswordCommit.
class CEditBox final : public CInteractiveWidget {
 public:
  explicit CEditBox(CLayer& parent);
  ~CEditBox() override;

  // What has been typed, committed or not.
  const std::u16string& GetEditText() const { return buffer_; }
  void SetEditText(std::u16string_view text);
  bool IsEdited() const { return edited_; }
  bool IsEditing() const override { return edited_; }
  CTextView& GetTextView() const { return text_; }

  void ApplyProperties(Properties properties) override;
  // Binding the same value again does not disturb a user who is typing.
  void Bind(ItemValue value) override;
  CLayer* GetContentLayer() override { return &text_.GetLayer(); }
  // Commits.
  void Activate() override;
  void RefreshAppearance() override;

  void OnClick(const PointerInput& input) override;
  void OnReleasedElsewhere(const PointerInput& input) override;
  bool OnAction(EngineAction action) override;
  void OnFocusIn() override;
  void OnFocusOut() override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;

 private:
  bool IsPassword() const { return GetValueKind() == ValueKind::Password; }
  std::optional<NumberRange> GetRange() const;
  size_t GetMaximumLength() const;

  bool Edit(EngineAction action);
  bool TypeKey(EngineAction action);
  bool HandlePlusOrMinus(EngineAction action);
  void EraseLast();
  char16_t ReportPasswordKey(EngineAction action);

  void CommitIfChanged();
  void CommitPassword();
  void CommitText();
  void CommitNumber(const NumberRange& range);

  void ShowBuffer();

  CTextView& text_;
  std::u16string display_text_;  // The last value that was bound, stepped to or committed.
  std::u16string buffer_;
  bool commits_on_change_ = false;
  bool edited_ = false;
};

}  // namespace gui
