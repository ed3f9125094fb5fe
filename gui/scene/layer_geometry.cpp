// CLayer: position, size, alignment and layout.

#include <algorithm>

#include "gui/scene/layer.h"
#include "gui/scene/screen_manager.h"

namespace gui {
namespace {

using platform::Point;
using platform::Rect;

// A layout normally settles in its second run. One that never does must not hang the loop.
constexpr int kMaxLayoutRuns = 4;

int Aligned(Alignment alignment, int position, int margin, int spare_room) {
  switch (alignment) {
    case Alignment::Start:
      return margin;
    case Alignment::Centre:
      return spare_room / 2;
    case Alignment::End:
      return spare_room - margin;
    case Alignment::None:
      break;
  }
  return position;
}

// How far a span must move to lie within limits; if it is too long, its start wins.
int ShiftInto(int start, int end, int low, int high) {
  return start < low ? low - start : std::min(0, high - end);
}

}  // namespace

void CLayer::SetX(int x) { Move({x, position_.y}, kXChanged); }

void CLayer::SetY(int y) { Move({position_.x, y}, kYChanged); }

void CLayer::SetPosition(int x, int y) {
  SetX(x);
  SetY(y);
}

void CLayer::SetWidth(int width) { Resize(width_, width, kWidthChanged); }

void CLayer::SetHeight(int height) { Resize(height_, height, kHeightChanged); }

void CLayer::SetSize(int width, int height) {
  SetWidth(width);
  SetHeight(height);
}

bool CLayer::IntersectsScreen() const {
  const CLayer* screen = GetScreenManager().GetScreenLayer();
  return screen != nullptr && GetBounds().Intersects(screen->GetBounds());
}

CLayer* CLayer::GetOrigin() const { return has_own_origin_ ? origin_.get() : parent_; }

void CLayer::SetOrigin(CLayer* origin) {
  Damage();
  has_own_origin_ = origin != parent_;
  origin_ = origin;
  UpdateAbsolutePosition();
  Notify(kXChanged | kYChanged | kRepaintRequested);
}

void CLayer::SetChildOrigin(CLayer* origin) { child_origin_ = origin; }

void CLayer::SetHorizontalAlignment(Alignment alignment) {
  horizontal_alignment_ = alignment;
  SetUpToRoot(&CLayer::subtree_aligns_);
  Align();
  Notify(kRepaintRequested);
}

void CLayer::SetVerticalAlignment(Alignment alignment) {
  vertical_alignment_ = alignment;
  SetUpToRoot(&CLayer::subtree_aligns_);
  Align();
  Notify(kRepaintRequested);
}

void CLayer::SetLayout(Ref<CLayout> layout) {
  if (!layout) return;
  layout_ = std::move(layout);
  RunLayout();
}

void CLayer::Layout() {
  RunLayout();
  Notify(kLaidOut);
}

CLayer::LayoutPause::LayoutPause(CLayer* layer) {
  if (layer != nullptr && !std::exchange(layer->laying_out_, true)) layer_ = layer;
}

CLayer::LayoutPause::~LayoutPause() {
  if (!layer_) return;
  layer_->laying_out_ = false;
  layer_->changed_in_layout_ = true;  // So that the layout's run ends with sizing the layer.
  layer_->Layout();
}

void CLayer::Autosize() {
  if (!auto_size_ && !auto_width_ && !auto_height_) return;
  Point extent;
  for (const CLayer& child : Children()) {
    if (!child.visible_) continue;
    extent.x = std::max(extent.x, child.position_.x + child.width_);
    extent.y = std::max(extent.y, child.position_.y + child.height_);
  }
  const int width = extent.x + auto_width_extra_;
  if ((auto_size_ || auto_width_) && width != width_) SetWidth(width);
  if ((auto_size_ || auto_height_) && extent.y != height_) SetHeight(extent.y);
}

void CLayer::AutosizeAndLayout(bool relayout) {
  // Answering each of the layout's own moves would take quadratic time.
  if (laying_out_) {
    changed_in_layout_ = true;
    return;
  }
  Autosize();
  if (relayout) Layout();
}

CLayer* CLayer::GetClipAncestor() const {
  for (CLayer* ancestor = parent_; ancestor != nullptr; ancestor = ancestor->parent_) {
    if (ancestor->clip_) return ancestor;
  }
  return GetScreenManager().GetScreenLayer();
}

void CLayer::MoveInsideClipAncestor() {
  const CLayer* ancestor = GetClipAncestor();
  if (ancestor == nullptr) return;
  const Rect limits = ancestor->GetBounds();
  const Rect bounds = GetBounds();
  SetPosition(position_.x + ShiftInto(bounds.left, bounds.right, limits.left, limits.right),
              position_.y + ShiftInto(bounds.top, bounds.bottom, limits.top, limits.bottom));
}

void CLayer::Move(Point position, ChangeMask change) {
  const bool moves = position != position_;
  // Only another origin than the parent can have moved without this layer knowing.
  if (!moves && !has_own_origin_) return;
  Damage();
  position_ = position;
  UpdateAbsolutePosition();
  Notify(change);
  if (delegate_) change == kXChanged ? delegate_->OnXChanged() : delegate_->OnYChanged();
  if (moves && parent_ != nullptr) parent_->AutosizeAndLayout(!free_position_);
}

void CLayer::UpdateAbsolutePosition() {
  const CLayer* origin = GetOrigin();
  const Point base = origin != nullptr ? origin->absolute_ : Point();
  absolute_ = {base.x + position_.x, base.y + position_.y};
  if (has_own_origin_) DropFlattenedAncestors();
  for (CLayer& child : Children()) child.UpdateAbsolutePosition();
}

// Widgets set a size again to have their parts fitted, so only the drawing is spared then.
void CLayer::Resize(int& side, int size, ChangeMask change) {
  const bool resizes = side != size;
  if (resizes) {
    Damage();
    side = size;
    cache_ = {};
    QueueRepaint();
  }
  RunLayout();
  if (parent_ != nullptr) parent_->Layout();
  Align();
  Notify(change | kRepaintRequested);
  if (delegate_) {
    change == kWidthChanged ? delegate_->OnWidthChanged() : delegate_->OnHeightChanged();
  }
  if (resizes && parent_ != nullptr) parent_->AutosizeAndLayout(!free_position_);
  if (keep_inside_) MoveInsideClipAncestor();
}

void CLayer::Align() {
  if (!subtree_aligns_) return;
  if (parent_ != nullptr && horizontal_alignment_ != Alignment::None) {
    SetX(Aligned(horizontal_alignment_, position_.x, margin_.x, parent_->width_ - width_));
  }
  if (parent_ != nullptr && vertical_alignment_ != Alignment::None) {
    SetY(Aligned(vertical_alignment_, position_.y, margin_.y, parent_->height_ - height_));
  }
  for (CLayer& child : Children()) child.Align();
}

void CLayer::RunLayout() {
  if (!layout_ || laying_out_) return;
  const Ref<CLayout> layout = layout_;
  for (int run = 0; run < kMaxLayoutRuns; ++run) {
    laying_out_ = true;
    layout->Layout(*this);
    laying_out_ = false;
    if (!std::exchange(changed_in_layout_, false)) return;
    Autosize();
    Notify(kLaidOut);
  }
}

}  // namespace gui
