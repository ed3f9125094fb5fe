#pragma once

#include "frontend/tree/layout.h"

namespace frontend {

enum class FanNode {
  FanButton,  // By the fan's place in the list, as are the charts.
  Chart,
  Handle,         // By its point.
  ProfileButton,  // By FanProfile.
  Variant,
  FanStop,
  Undo,
  Apply,
  OptimizeAll,
};

Layout BuildCoolixPage();

}  // namespace frontend
