#pragma once

#include "protocols/post_manager.h"

namespace boot {

// The table that the driver's entry installs. Calling through it reaches whatever serves the
// operation now: the front end, a presenter or the text screen.
POST_MANAGER_PROTOCOL& PostManager();

}  // namespace boot
