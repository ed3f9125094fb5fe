#pragma once

#include "gui/widgets/interactive_widget.h"

namespace gui {

// A picture, stretched over the widget. The disabled look's picture replaces it; the hover look's
// is laid over it.
class CImageView : public CInteractiveWidget {
 public:
  explicit CImageView(CLayer& parent);

  void ApplyProperties(Properties properties) override;
  CLayer* GetContentLayer() override { return &base_; }
  void RefreshAppearance() override;

  void OnWidthChanged() override;
  void OnHeightChanged() override;

 protected:
  CLayer& GetBaseLayer() const { return base_; }
  CLayer& GetTopLayer() const { return top_; }

 private:
  CLayer& base_;
  CLayer& top_;
};

}  // namespace gui
