#include "gui/widgets/image_view.h"

namespace gui {

CImageView::CImageView(CLayer& parent)
    : CInteractiveWidget(parent),
      base_(GetPaddedLayer().AddLayer()),
      top_(GetPaddedLayer().AddLayer()) {}

void CImageView::ApplyProperties(Properties properties) {
  CWidget::ApplyProperties(properties);
  const platform::Colour background = GetStyle().background[Look::Normal];
  if (background != 0) base_.SetFillColour(background);
}

void CImageView::RefreshAppearance() {
  CWidget::RefreshAppearance();
  const PerLook<LookImage>& images = GetStyle().image;
  const bool disabled = GetLook() == Look::Disabled;
  if (!disabled || !images[Look::Disabled].DisplayOn(base_)) images[Look::Normal].DisplayOn(base_);
  top_.SetImageVisible(!disabled && IsHovered() && images[Look::Hover].ShowOn(top_));
}

void CImageView::OnWidthChanged() {
  CPanel::OnWidthChanged();
  base_.SetWidth(GetInnerWidth());
  top_.SetWidth(GetInnerWidth());
}

void CImageView::OnHeightChanged() {
  CPanel::OnHeightChanged();
  base_.SetHeight(GetInnerHeight());
  top_.SetHeight(GetInnerHeight());
}

}  // namespace gui
