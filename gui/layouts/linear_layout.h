#pragma once

#include "gui/layouts/axis.h"
#include "gui/layouts/ordered_layout.h"

namespace gui {

// Puts the visible children one after another along an axis, and leaves their other coordinate
// alone. After changing a setting, lay the owner out again.
class CLinearLayout final : public COrderedLayout {
 public:
  explicit CLinearLayout(Axis orientation) : orientation_(orientation) {}

  void SetOrientation(Axis orientation) { orientation_ = orientation; }
  void SetStart(int start) { start_ = start; }
  void SetSpacing(int spacing) { spacing_ = spacing; }

  void Layout(CLayer& owner) override;

 private:
  Axis orientation_;
  int start_ = 0;
  int spacing_ = 0;
};

}  // namespace gui
