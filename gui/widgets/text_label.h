#pragma once

#include <string_view>

#include "gui/text/text_view.h"
#include "gui/widgets/interactive_widget.h"

namespace gui {

// Shows its bound value as a text, and takes the text's height or width when its layer asks for
// that. An auto-sized label without a text has no size. A click reports LabelClicked.
class CTextLabel : public CInteractiveWidget {
 public:
  explicit CTextLabel(CLayer& parent);

  CTextView& GetTextView() const { return text_view_; }
  const std::u16string& GetText() const { return text_view_.GetText(); }
  // Binds a text, whatever the value kind was.
  void SetText(std::u16string_view text);

  void ApplyProperties(Properties properties) override;
  // Binding nothing at all leaves the text as it is.
  void Bind(ItemValue value) override;
  CLayer* GetContentLayer() override { return &text_view_.GetLayer(); }
  bool HasDrawing() const override { return HasBox(); }
  void RefreshAppearance() override;

  void OnClick(const PointerInput& input) override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;

 private:
  void ShowText(const std::u16string& text);
  void FitToText();

  CTextView& text_view_;
  int fixed_height_ = 0;  // With auto-height, the least height.
};

}  // namespace gui
