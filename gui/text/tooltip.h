#pragma once

#include <string_view>

#include "gui/scene/view.h"
#include "gui/text/text_view.h"

namespace gui {

// A white box around a small black text. It starts out hidden; its users place and show its layer.
class CTooltip final : public CView {
 public:
  explicit CTooltip(CLayer& parent);

  // Sizes the box to the text.
  void SetText(std::u16string_view text);
  CTextView& GetTextView() const { return text_; }

  void OnWidthChanged() override;

 private:
  CTextView& text_;
};

}  // namespace gui
