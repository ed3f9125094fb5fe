// CLayer: the tree, and its subscribers.

#include "gui/scene/layer.h"

#include <algorithm>

#include "gui/scene/screen_manager.h"

namespace gui {

CLayer::CLayer() : serial_(GetScreenManager().next_serial_++) {}

CLayer::~CLayer() {
  // The view goes first, while its layer and its parts are whole.
  delegate_.reset();
  // One by one: the chain of siblings would otherwise be destroyed by recursion.
  while (last_child_ != nullptr) UnlinkChild(*last_child_);
}

CLayer& CLayer::AddLayer() {
  const Ref<CLayer> child = MakeRef<CLayer>();
  child->foreground_colour_ = foreground_colour_;
  return AddChild(*child);
}

CLayer& CLayer::AddChild(CLayer& child) {
  const Ref<CLayer> keep(&child);
  CLayer* former_parent = child.parent_;
  if (former_parent != nullptr) {
    child.Damage();
    former_parent->UnlinkChild(child);
  }
  LinkChild(child, nullptr);
  if (removed_) child.MarkRemoved();
  if (child.subtree_aligns_) SetUpToRoot(&CLayer::subtree_aligns_);
  if (child.subtree_has_pixels_) SetUpToRoot(&CLayer::subtree_has_pixels_);

  child.has_own_origin_ = child_origin_ && former_parent == nullptr && !child.has_own_origin_ &&
                          !child.keep_own_origin_;
  child.origin_ = child.has_own_origin_ ? child_origin_ : nullptr;
  child.UpdateAbsolutePosition();
  if (!child.GetBounds().IsEmpty()) child.Damage();

  if (former_parent != nullptr && former_parent->layout_) {
    former_parent->layout_->OnChildRemoved(*former_parent, child);
  }
  return child;
}

void CLayer::NotifyLayoutChildAdded(CLayer& child) {
  if (layout_) layout_->OnChildAdded(*this, child);
}

void CLayer::RemoveChild(CLayer& child) {
  if (child.parent_ != this) return;
  child.Damage();
  GetScreenManager().removed_.push_back(UnlinkChild(child));
  child.ReleaseCaches();
  child.MarkRemoved();
  if (layout_) layout_->OnChildRemoved(*this, child);
}

void CLayer::RemoveAllChildren() {
  while (last_child_ != nullptr) RemoveChild(*last_child_);
}

void CLayer::BringChildToFront(CLayer& child) {
  if (child.parent_ != this || &child == last_child_) return;
  child.Damage();
  LinkChild(*UnlinkChild(child), nullptr);
}

void CLayer::SendChildToBack(CLayer& child) {
  if (child.parent_ != this || first_child_ == &child) return;
  child.Damage();
  LinkChild(*UnlinkChild(child), GetFirstChild());
}

void CLayer::BringToFront() {
  if (parent_ != nullptr) parent_->BringChildToFront(*this);
  Notify(kRaised);
}

void CLayer::SendToBack() {
  if (parent_ != nullptr) parent_->SendChildToBack(*this);
}

void CLayer::ReorderChildren(std::span<CLayer* const> order) {
  std::vector<CLayer*> listed;
  const auto is_listed = [&](const CLayer* layer) {
    return std::find(listed.begin(), listed.end(), layer) != listed.end();
  };
  for (CLayer* layer : order) {
    if (layer != nullptr && layer->parent_ == this && !is_listed(layer)) listed.push_back(layer);
  }

  std::vector<CLayer*> children;
  auto next = listed.begin();
  for (CLayer& child : Children()) {
    children.push_back(is_listed(&child) ? *next++ : &child);
    if (children.back() != &child) child.Damage();
  }
  for (CLayer* child : children) LinkChild(*UnlinkChild(*child), nullptr);
}

bool CLayer::IsInside(const CLayer& ancestor) const {
  for (const CLayer* layer = this; layer != nullptr; layer = layer->parent_) {
    if (layer == &ancestor) return true;
  }
  return false;
}

CLayer* CLayer::FindById(uint32_t id) {
  if (id_ == id) return this;
  for (CLayer& child : Children()) {
    if (CLayer* found = child.FindById(id)) return found;
  }
  return nullptr;
}

void CLayer::Subscribe(CListener& listener, ChangeMask mask) {
  std::erase_if(subscriptions_, [](const Subscription& entry) { return !entry.listener; });
  subscriptions_.push_back({listener.node_, mask});
}

void CLayer::Unsubscribe(CListener& listener) {
  std::erase_if(subscriptions_,
                [&](const Subscription& entry) { return entry.listener == listener.node_.get(); });
}

void CLayer::Notify(ChangeMask changes) {
  for (const Subscription& entry : subscriptions_) {
    if ((entry.mask & changes) != 0 && entry.listener) entry.listener->MarkPending();
  }
}

// With no `before`, as the last child.
void CLayer::LinkChild(CLayer& child, CLayer* before) {
  CLayer*& back_link = before != nullptr ? before->previous_sibling_ : last_child_;
  Ref<CLayer>& link = back_link != nullptr ? back_link->next_sibling_ : first_child_;
  child.parent_ = this;
  child.previous_sibling_ = back_link;
  child.next_sibling_ = std::exchange(link, &child);
  back_link = &child;
}

Ref<CLayer> CLayer::UnlinkChild(CLayer& child) {
  CLayer* previous = std::exchange(child.previous_sibling_, nullptr);
  (child.next_sibling_ ? child.next_sibling_->previous_sibling_ : last_child_) = previous;
  child.parent_ = nullptr;
  Ref<CLayer>& link = previous != nullptr ? previous->next_sibling_ : first_child_;
  return std::exchange(link, std::exchange(child.next_sibling_, nullptr));
}

void CLayer::MarkRemoved() {
  if (std::exchange(removed_, true)) return;
  RevokeWeakRefs();
  subscriptions_.clear();
  for (CLayer& child : Children()) child.MarkRemoved();
  if (delegate_) {
    delegate_->RevokeWeakRefs();
    delegate_->OnRemoved();
  }
}

// Such flags let walks of the tree skip the subtrees in which there is nothing to do.
void CLayer::SetUpToRoot(bool CLayer::*flag) {
  for (CLayer* layer = this; layer != nullptr; layer = layer->parent_) layer->*flag = true;
}

}  // namespace gui
