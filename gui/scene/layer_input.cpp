// CLayer: events, hit testing, input and the search for the focus.

#include "gui/scene/layer.h"

namespace gui {
namespace {

using PointerOperation = void (CView::*)(const PointerInput&);

void ToOwnView(const CLayer& layer, PointerOperation operation, const PointerInput& input) {
  if (CView* view = layer.GetDelegate()) (view->*operation)(input);
}

void ToNearestView(const CLayer& layer, PointerOperation operation, const PointerInput& input) {
  const CLayer* owner = layer.GetDelegate() != nullptr ? &layer : layer.FindAncestorWithDelegate();
  if (owner != nullptr) ToOwnView(*owner, operation, input);
}

}  // namespace

void CLayer::SendEvent(LayerEvent event) {
  if (delegate_) delegate_->HandleEvent(event);
}

void CLayer::PostEvent(LayerEvent event) {
  if (CLayer* ancestor = FindAncestorWithDelegate()) ancestor->SendEvent(event);
}

void CLayer::BroadcastEvent(LayerEvent event) {
  SendEvent(event);
  std::vector<WeakRef<CLayer>> children;
  for (CLayer& child : Children()) children.emplace_back(&child);
  for (const WeakRef<CLayer>& child : children) {
    if (child) child->BroadcastEvent(event);
  }
}

CLayer* CLayer::FindAncestorWithDelegate() const {
  CLayer* ancestor = parent_;
  while (ancestor != nullptr && !ancestor->delegate_) ancestor = ancestor->parent_;
  return ancestor;
}

CLayer* CLayer::HitTest(int x, int y, HitFilter filter) {
  if (!visible_) return nullptr;
  const bool inside = Contains(x, y);
  if (clip_ && !inside) return nullptr;
  for (CLayer* child = last_child_; child != nullptr; child = child->previous_sibling_) {
    CLayer* hit = child->HitTest(x, y, filter);
    if (hit != nullptr && (filter == HitFilter::AnyLayer || hit->pointer_target_)) return hit;
  }
  return inside ? this : nullptr;
}

void CLayer::PointerDown(const PointerInput& input) {
  ToNearestView(*this, &CView::OnPointerDown, input);
}

void CLayer::PointerUp(const PointerInput& input) {
  ToNearestView(*this, &CView::OnPointerUp, input);
}

void CLayer::PressedElsewhere(const PointerInput& input) {
  ToNearestView(*this, &CView::OnReleasedElsewhere, input);
}

void CLayer::PointerOver(const PointerInput& input) {
  ToNearestView(*this, &CView::OnPointerOver, input);
}

void CLayer::PointerLeave(const PointerInput& input) {
  ToNearestView(*this, &CView::OnPointerLeave, input);
}

void CLayer::Click(const PointerInput& input) { ToOwnView(*this, &CView::OnClick, input); }

void CLayer::Button3Down(const PointerInput& input) { ToOwnView(*this, &CView::OnButton3, input); }

void CLayer::Drag(const PointerInput& input) { ToOwnView(*this, &CView::OnPointerDrag, input); }

bool CLayer::OnAction(EngineAction action) { return delegate_ && delegate_->OnAction(action); }

void CLayer::FocusIn() {
  if (delegate_) delegate_->OnFocusIn();
}

void CLayer::FocusOut() {
  if (delegate_) delegate_->OnFocusOut();
}

void CLayer::OnTimer(uint32_t argument) {
  if (delegate_) delegate_->OnTimer(argument);
}

bool CLayer::OfferActionToAncestors(EngineAction action) {
  for (CLayer* layer = parent_; layer != nullptr && !layer->removed_; layer = layer->parent_) {
    if (layer->OnAction(action)) return true;
  }
  return false;
}

CLayer* CLayer::FindNextFocusable(CLayer* start) { return FindFocusable(start, true); }

CLayer* CLayer::FindPreviousFocusable(CLayer* start) { return FindFocusable(start, false); }

CLayer* CLayer::FindFocusable(CLayer* start, bool forward) {
  for (CLayer* layer = start; layer != nullptr;
       layer = forward ? layer->GetNextSibling() : layer->previous_sibling_) {
    if (!layer->visible_) continue;
    if (layer->delegate_ && layer->focusable_ && layer->enabled_) return layer;
    if (CLayer* found = FindFocusable(layer->GetInnerFocusChild(), forward)) return found;
    CLayer* first = forward ? layer->GetFirstChild() : layer->last_child_;
    if (CLayer* found = FindFocusable(first, forward)) return found;
  }
  return nullptr;
}

CLayer* CLayer::GetFocusChild() const { return focus_child_.get(); }

void CLayer::SetFocusChild(CLayer* child) { focus_child_ = child; }

// Following only descendants keeps a chain of focus children from running in a circle.
CLayer* CLayer::GetInnerFocusChild() const {
  CLayer* child = focus_child_.get();
  return child != nullptr && child != this && child->IsInside(*this) ? child : nullptr;
}

void CLayer::UpdateSelection() {
  if (!track_selection_) return;
  if (CLayer* former = std::exchange(selected_descendant_, {}).get()) former->Select(false);
  CLayer* last = GetInnerFocusChild();
  if (last == nullptr) return;
  while (CLayer* next = last->GetInnerFocusChild()) last = next;
  selected_descendant_ = last;
  last->Select(true);
}

CLayer* CLayer::GetSelectedDescendant() const { return selected_descendant_.get(); }

void CLayer::Select(bool selected) {
  selected_ = selected;
  if (delegate_) delegate_->OnSelectedChanged();
}

}  // namespace gui
