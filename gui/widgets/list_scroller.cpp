#include "gui/widgets/list_scroller.h"

#include <algorithm>
#include <cstdint>

#include "gui/core/application.h"
#include "gui/core/front_end.h"
#include "gui/scene/layer.h"
#include "gui/widgets/navigation.h"

namespace gui {
namespace {

constexpr int kThumbWidth = 3;
constexpr int kThumbFromRight = 10;
constexpr int kShortestThumb = 10;

int Proportion(int length, int part, int whole) {
  return static_cast<int>(int64_t{length} * part / whole);
}

}  // namespace

CListScroller::CListScroller(CLayer& parent, DragAxes axes)
    : CView(parent),
      axes_(axes),
      scrolled_(GetLayer().AddLayer()),
      thumb_(GetLayer().AddLayer()),
      kinetic_(scrolled_, axes) {
  GetLayer().SetClip(true);
  GetLayer().SetPointerTarget(true);
  thumb_.SetFillColour(GetFrontEnd().ScrollBarColour());
  scrolled_.Subscribe(scrolled_changed_, kYChanged | kWidthChanged | kHeightChanged);
  scrolled_.Subscribe(scrolled_moved_, kXChanged | kYChanged);
}

void CListScroller::SetAxes(DragAxes axes) {
  axes_ = axes;
  kinetic_.SetAxes(axes);
  FollowScrolledLayer();
}

platform::Rect CListScroller::GetThumb() const {
  const int visible = GetLayer().GetHeight();
  const int total = scrolled_.GetHeight();
  if (axes_ != DragAxes::Vertical || visible <= 0 || visible >= total) return {};

  const int length = visible - Proportion(visible, total - visible, total);
  const int shown = std::min(std::max(length, kShortestThumb), visible);
  const int top = std::clamp(Proportion(visible, -scrolled_.GetY(), total), 0, visible - shown);
  return platform::Rect::At(GetLayer().GetWidth() - kThumbFromRight, top, kThumbWidth, shown);
}

void CListScroller::FollowScrolledLayer() {
  scrolled_.Autosize();  // Hiding or removing the last item moves nothing, and so goes unnoticed.
  const CLayer& viewport = GetLayer();
  kinetic_.SetLimits({.horizontal = {viewport.GetWidth() - scrolled_.GetWidth(), 0},
                      .vertical = {viewport.GetHeight() - scrolled_.GetHeight(), 0}});
  const platform::Rect thumb = GetThumb();
  thumb_.SetPosition(thumb.left, thumb.top);
  thumb_.SetSize(thumb.Width(), thumb.Height());
}

void CListScroller::OnPointerDown(const PointerInput& /*input*/) { kinetic_.BeginDrag(); }

void CListScroller::OnPointerUp(const PointerInput& input) {
  kinetic_.Fling();
  CView::OnPointerUp(input);
}

void CListScroller::HandleEvent(LayerEvent event) {
  if (NavigationActionOf(event) || event == LayerEvent::Reordered ||
      event == LayerEvent::RevealFocus || event == LayerEvent::FocusGained ||
      event == LayerEvent::FocusLost) {
    GetLayer().PostEvent(event);
  }
}

}  // namespace gui
