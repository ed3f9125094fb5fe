#pragma once

#include "base/ref.h"

namespace gui {

class CLayer;

// Places the children of the layer that holds it; see CLayer::SetLayout. Moving or sizing children
// from Layout is cheap: the layer does not call back in, but runs it once more afterwards.
class CLayout : public RefCounted {
 public:
  virtual void Layout(CLayer& owner) = 0;

  virtual void OnChildAdded(CLayer& owner, CLayer& /*child*/) { Layout(owner); }

  // The child has left the owner's list but is still whole. Forget it here.
  virtual void OnChildRemoved(CLayer& owner, CLayer& /*child*/) { Layout(owner); }

  // Puts the owner's children into the layout's own order (with CLayer::ReorderChildren), and
  // lays them out.
  virtual void Relink(CLayer& owner) { Layout(owner); }
};

}  // namespace gui
