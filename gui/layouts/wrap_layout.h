#pragma once

#include "gui/scene/layout.h"
#include "platform/graphics/geometry.h"

namespace gui {

// Puts the visible children side by side, and starts a new row below the highest of them when the
// next does not fit.
class CWrapLayout final : public CLayout {
 public:
  void SetStart(platform::Point start) { start_ = start; }
  void SetSpacing(platform::Point spacing) { spacing_ = spacing; }

  void Layout(CLayer& owner) override;

 private:
  platform::Point start_;
  platform::Point spacing_;
};

}  // namespace gui
