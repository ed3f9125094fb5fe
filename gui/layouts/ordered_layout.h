#pragma once

#include <vector>

#include "base/ref.h"
#include "gui/scene/layout.h"

namespace gui {

// A layout that remembers the order in which the children came. A child may be raised for a while,
// as an open drop-down raises its row; Relink then puts it back.
class COrderedLayout : public CLayout {
 public:
  void OnChildAdded(CLayer& owner, CLayer& child) override;
  void OnChildRemoved(CLayer& owner, CLayer& child) override;
  void Relink(CLayer& owner) override;

 protected:
  void AddItem(CLayer& child);

 private:
  std::vector<WeakRef<CLayer>> items_;
};

}  // namespace gui
