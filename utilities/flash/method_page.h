#pragma once

#include "frontend/tree/layout.h"

namespace utilities {

// Asks, over the update utility's page, where the image is to come from. A first press selects a
// route, and a second one or Next takes it.
frontend::Layout BuildUpdateMethodPage();

}  // namespace utilities
