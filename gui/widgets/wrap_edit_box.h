#pragma once

#include <string>

#include "gui/text/text_view.h"
#include "gui/widgets/interactive_widget.h"

namespace gui {

// Up to nine lines of text with a cursor. It takes typing for the password kind, which it shows as
// it stands, and for the numeric kinds. It reports nothing: when it loses the focus, a text that is
// not empty becomes its bound value.
class CWrapEditBox final : public CInteractiveWidget {
 public:
  static constexpr size_t kMaxLines = 9;

  explicit CWrapEditBox(CLayer& parent);

  const std::u16string& GetEditText() const { return buffer_; }
  size_t GetCursor() const { return cursor_; }
  CTextView& GetTextView() const { return text_; }

  void ApplyProperties(Properties properties) override;
  void Bind(ItemValue value) override;
  CLayer* GetContentLayer() override { return &text_.GetLayer(); }
  void RefreshAppearance() override;

  void OnClick(const PointerInput& input) override;
  void OnReleasedElsewhere(const PointerInput& input) override;
  bool OnAction(EngineAction action) override;
  void OnFocusIn() override;
  void OnFocusOut() override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;

 private:
  size_t GetMaximumLength() const;
  bool TypeKey();
  void MoveCursorLine(int lines);
  void SetCursor(size_t index);
  void Commit();

  CTextView& text_;
  std::u16string buffer_;
  size_t cursor_ = 0;
};

}  // namespace gui
