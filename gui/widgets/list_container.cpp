#include "gui/widgets/list_container.h"

#include "gui/core/front_end.h"

namespace gui {

CListContainer::CListContainer(CLayer& parent, Axis axis, DragAxes drag_axes)
    : CWidget(parent),
      axis_(axis),
      scroller_(GetPaddedLayer().AddView<CListScroller>(drag_axes)),
      layout_(MakeRef<CLinearLayout>(axis)) {
  GetScrolledLayer().SetLayout(layout_);
}

void CListContainer::ApplyProperties(Properties properties) {
  CWidget::ApplyProperties(properties);
  // By the horizontal factor along either axis.
  layout_->SetStart(ScaledX(GetStyle().metrics.list_start));
  layout_->SetSpacing(ScaledX(GetStyle().metrics.list_spacing));
  GetScrolledLayer().Layout();
}

void CListContainer::OnWidthChanged() {
  CPanel::OnWidthChanged();
  const int width = GetPaddedLayer().GetWidth();
  if (!GetScrolledLayer().GetAutoWidth()) GetScrolledLayer().SetWidth(width);
  scroller_.GetLayer().SetWidth(width);
}

void CListContainer::OnHeightChanged() {
  CPanel::OnHeightChanged();
  const int height = GetPaddedLayer().GetHeight();
  if (!GetScrolledLayer().GetAutoHeight()) GetScrolledLayer().SetHeight(height);
  scroller_.GetLayer().SetHeight(height);
}

void CListContainer::ScrollTo(platform::Point position) {
  StopSlide();
  scroller_.StopGliding();
  GetScrolledLayer().SetPosition(position.x, position.y);
}

bool CListContainer::IsBeyond(const CLayer& item, ScrollEdge edge) const {
  if (!item.IsInside(GetScrolledLayer())) return false;
  const platform::Rect bounds = item.GetBounds();
  const platform::Rect view = GetPaddedLayer().GetBounds();
  if (axis_ == Axis::Vertical) {
    return edge == ScrollEdge::Start ? bounds.top < view.top : bounds.bottom > view.bottom;
  }
  return edge == ScrollEdge::Start ? bounds.left < view.left : bounds.right > view.right;
}

void CListContainer::ScrollToEdge(const CLayer& item, ScrollEdge edge) {
  scroller_.StopGliding();
  ScrollIntoView(GetScrolledLayer(), item, GetPaddedLayer(), GetScrollMargin(), axis_, edge);
}

void CListContainer::Reveal(const CLayer& item, ScrollEdge edge) {
  if (IsBeyond(item, edge)) ScrollToEdge(item, edge);
}

int CListContainer::GetScrollMargin() const {
  const int spacing = GetStyle().metrics.list_spacing;
  return axis_ == Axis::Vertical ? ScaledY(spacing) : ScaledX(spacing);
}

}  // namespace gui
