#pragma once

#include "base/guid.h"

// Marks the NVM Express controllers that belong to the platform's own driver, beside their
// pass-through protocol. Its interface is that driver's business.
inline constexpr Guid kNvmeControllerGuid{"AFA4CF3F-AF71-4C30-A4FB-2910E771F9B0"};
