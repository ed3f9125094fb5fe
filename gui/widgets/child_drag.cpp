/*
 * Turns pointer moves into wanted positions for one child, listening to the pointer just while a
 * drag lasts.
 */
#include "gui/widgets/child_drag.h"

#include <utility>

#include "gui/core/application.h"

namespace gui {

CLayer* ChildDrag::PressedChild(const CLayer& parent, const PointerInput& input) {
  // Ends as null if the hit is the parent itself or lies outside it.
  CLayer* layer = input.hit;
  while (layer != nullptr && layer->GetParent() != &parent) layer = layer->GetParent();
  return layer;
}

void ChildDrag::Begin(CLayer& child) {
  const platform::Point pointer = GetGuiApplication().GetPointerPosition();
  child_ = &child;
  // A corner at 100 gripped at 130 gives -30, so a pointer at 150 wants 120.
  grip_ = {child.GetAbsoluteX() - pointer.x, child.GetAbsoluteY() - pointer.y};
  if (!IsListening()) GetGuiApplication().AddPointerListener(*this);
}

void ChildDrag::End() {
  if (!IsDragging()) return;
  // Ends the drag before the callback runs, so an End from within it does nothing.
  Abandon();
  target_.drop(std::exchange(child_, {}).get());
}

void ChildDrag::Abandon() {
  if (IsListening()) GetGuiApplication().RemovePointerListener(*this);
}

void ChildDrag::OnPointerMove(platform::Point pointer) {
  const CLayer* parent = child_ ? child_->GetParent() : nullptr;
  if (parent == nullptr) return;
  target_.move(*child_, {pointer.x + grip_.x - parent->GetAbsoluteX(),
                         pointer.y + grip_.y - parent->GetAbsoluteY()});
}

}  // namespace gui
