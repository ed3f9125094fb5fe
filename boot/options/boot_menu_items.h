#pragma once

#include <vector>

#include "protocols/post_manager.h"

namespace boot {

// One menu item for each boot entry, in list order, and "Enter Setup" as the last. Disabled and
// nameless entries are hidden items, so that an item's index is its entry's.
std::vector<PostMenuItem> BuildBootMenuItems();

}  // namespace boot
