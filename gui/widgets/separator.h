#pragma once

#include "gui/widgets/separator_line.h"
#include "gui/widgets/widget.h"

namespace gui {

// A horizontal rule across the middle of the widget: white and 2 pixels thick, unless TextColour or
// LineThickness say otherwise.
class CSeparator final : public CWidget {
 public:
  explicit CSeparator(CLayer& parent);

  void ApplyProperties(Properties properties) override;
  CLayer* GetContentLayer() override { return &line_; }

  void OnWidthChanged() override;
  void OnHeightChanged() override;

 private:
  CLayer& line_;
  int thickness_ = 2;
};

}  // namespace gui
