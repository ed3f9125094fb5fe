#pragma once

#include "base/result.h"
#include "protocols/post_presenter.h"

namespace boot {

// Hands the driver's current data to the presenter and starts it. On failure, as when no driver
// has installed one, the caller does the drawing itself.
Result<POST_PRESENTER_PROTOCOL*> ExportEngineDataToOverride();

}  // namespace boot
