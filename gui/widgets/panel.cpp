/*
 * Paints a box behind a clipped inner layer, keeps that layer sized to the padding, and turns
 * presses into moving, resizing or scrolling. The box supplies colours and measures, while flags
 * on the panel's own layer choose what is painted. Press and release both look up drag_role_, so
 * the role must not change between them without EndDrag.
 */
#include "gui/widgets/panel.h"

#include "platform/graphics/canvas.h"

namespace gui {
namespace {

// The glow ends this far inside the layer's edges.
constexpr int kGlowClearance = 2;

}  // namespace

CPanel::CPanel(CLayer& parent, const Box& box, platform::Point padding)
    : CView(parent),
      padded_(GetLayer().AddLayer()),
      padding_(padding),
      box_(box),
      drag_tracker_(GetLayer()),
      resize_tracker_(GetLayer()) {
  padded_.SetClip(true);
  padded_.SetPosition(padding.x, padding.y);
}

void CPanel::SetBox(const Box& box) {
  if (box == box_) return;
  box_ = box;
  GetLayer().Invalidate();
}

void CPanel::SetBoxColours(platform::Colour outline, platform::Colour fill) {
  Box box = box_;
  // As 0 means "keep", a colour of 0 can be set through SetBox but not here.
  if (outline != 0) box.outline = outline;
  if (fill != 0) box.fill = fill;
  SetBox(box);
}

void CPanel::SetDragRole(DragRole role) {
  if (role == drag_role_) return;
  // Comes before the new role is stored: the release would be handled by the new role and leave
  // the old tracker attached.
  EndDrag();
  drag_role_ = role;
}

CKineticScroller& CPanel::GetKineticScroller() {
  if (!scroller_) scroller_ = std::make_unique<CKineticScroller>(GetLayer(), DragAxes::Both);
  return *scroller_;
}

bool CPanel::HasBox() const {
  const CLayer& layer = GetLayer();
  return layer.GetGlow() || layer.GetOutline() || layer.GetFill();
}

void CPanel::Paint(platform::Canvas& canvas) {
  const CLayer& layer = GetLayer();
  // A layer of 200 by 100 with an inset of 10 gives a box from (10, 10) to (190, 90).
  const platform::RectF box =
      ToFloat(platform::Rect{0, 0, layer.GetWidth(), layer.GetHeight()}.Inset(box_.inset));
  const auto radius = static_cast<float>(box_.corner_radius);

  // An inset of 10 gives a blur of 8. At 2 or less there would be no blur left, so the glow is
  // skipped. The outer style keeps it from showing through a translucent fill.
  if (layer.GetGlow() && box_.inset > kGlowClearance) {
    canvas.DrawRoundRect(box, radius,
                         {.colour = box_.glow,
                          .anti_alias = true,
                          .blur = {box_.inset - kGlowClearance, platform::BlurStyle::Outer}});
  }
  // With an inset of 10 the left line is centred on 9.5 and covers 9 to 10, one whole pixel. With
  // 0 it is centred on 0.5 and stays within the layer.
  if (layer.GetOutline()) {
    // Along the middle of the pixels around the box (or, without room, inside it), to stay sharp.
    canvas.DrawRoundRect(box.Inset(box_.inset > 0 ? -0.5F : 0.5F), radius,
                         {.colour = box_.outline,
                          .style = platform::PaintStyle::Stroke,
                          .stroke_width = 1,
                          .anti_alias = true});
  }
  if (layer.GetFill()) canvas.DrawRoundRect(box, radius, {.colour = box_.fill, .anti_alias = true});
}

void CPanel::OnPointerDown(const PointerInput& input) {
  switch (drag_role_) {
    case DragRole::Move:
      GetLayer().BringToFront();
      return drag_tracker_.Attach();
    case DragRole::Resize:
      return resize_tracker_.Attach();
    case DragRole::Scroll:
      return GetKineticScroller().BeginDrag();
    case DragRole::None:
      return CView::OnPointerDown(input);
  }
}

void CPanel::OnPointerUp(const PointerInput& input) {
  switch (drag_role_) {
    case DragRole::Move:
      drag_tracker_.Detach();
      return CView::OnPointerUp(input);  // The parent decides where the panel comes to rest.
    case DragRole::Resize:
      return resize_tracker_.Detach();
    case DragRole::Scroll:
      return GetKineticScroller().Fling();
    case DragRole::None:
      return CView::OnPointerUp(input);
  }
}

// A layer that sizes itself takes the padded layer's far edge for its own. The two have to agree
// on that edge, or they would chase each other.
void CPanel::OnWidthChanged() {
  const CLayer& layer = GetLayer();
  const bool follows = layer.GetAutoSize() || layer.GetAutoWidth();
  // For a width of 200 and a padding of 30, a fixed layer leaves 140 for the parts. One that
  // follows them leaves 170 with the padded layer at 30, which puts both far edges at 200.
  padded_.SetWidth(layer.GetWidth() - (follows ? padded_.GetX() : 2 * padding_.x));
}

void CPanel::OnHeightChanged() {
  const CLayer& layer = GetLayer();
  const bool follows = layer.GetAutoSize() || layer.GetAutoHeight();
  padded_.SetHeight(layer.GetHeight() - (follows ? padded_.GetY() : 2 * padding_.y));
}

void CPanel::OnRemoved() { EndDrag(); }

void CPanel::EndDrag() {
  drag_tracker_.Detach();
  resize_tracker_.Detach();
  // Tests the pointer instead of calling GetKineticScroller, which would create a scroller just to
  // stop it.
  if (scroller_) scroller_->Stop();
}

}  // namespace gui
