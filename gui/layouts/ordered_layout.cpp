#include "gui/layouts/ordered_layout.h"

#include "gui/scene/layer.h"

namespace gui {

void COrderedLayout::AddItem(CLayer& child) { items_.emplace_back(&child); }

void COrderedLayout::OnChildAdded(CLayer& owner, CLayer& child) {
  AddItem(child);
  owner.Layout();
}

void COrderedLayout::OnChildRemoved(CLayer& owner, CLayer& child) {
  std::erase_if(items_, [&child](const WeakRef<CLayer>& item) { return !item || item == &child; });
  owner.Layout();
}

void COrderedLayout::Relink(CLayer& owner) {
  std::vector<CLayer*> order;
  order.reserve(items_.size());
  for (const WeakRef<CLayer>& item : items_) {
    if (item && item->GetParent() == &owner) order.push_back(item.get());
  }
  owner.ReorderChildren(order);
  owner.Layout();
}

}  // namespace gui
