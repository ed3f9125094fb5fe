#include "gui/widgets/image_button.h"

namespace gui {
namespace {

constexpr Look kAtRest = Look::Normal;
constexpr Look kLit = Look::Focused;
constexpr Look kChecked = Look::Hover;
constexpr Look kCheckedAndLit = Look::HoverFocused;

}  // namespace

void CImageButton::SetChecked(bool checked) {
  checked_ = checked;
  RefreshAppearance();
}

void CImageButton::Activate() {
  if (HasActiveItem()) Report(ItemEventCode::Commit);
  RefreshAppearance();
}

void CImageButton::OnClick(const PointerInput& /*input*/) {
  if (IsEnabled()) Activate();
}

void CImageButton::RefreshAppearance() {
  CWidget::RefreshAppearance();
  const bool awake = GetLook() != Look::Disabled && !IsDimmed();
  const bool hovered = awake && IsHovered() && GetStyle().image[Look::Hover].IsSet();
  const bool focused = awake && IsFocused() && !hovered;

  const Look resting = checked_ ? kChecked : kAtRest;
  Look base = resting;
  if (hovered) base = checked_ ? kCheckedAndLit : kLit;
  if (focused && !checked_) base = kLit;
  if (!ShowPicture(base, GetBaseLayer())) ShowPicture(resting, GetBaseLayer());
  GetTopLayer().SetImageVisible(focused && checked_ && ShowPicture(kLit, GetTopLayer()));
}

bool CImageButton::ShowPicture(Look look, CLayer& layer) {
  const PerLook<LookImage>& images = GetStyle().image;
  return LookImage{{}, images[Look::Normal].package, images[look].id}.DisplayOn(layer);
}

}  // namespace gui
