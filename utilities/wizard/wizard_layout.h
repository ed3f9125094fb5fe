#pragma once

#include "frontend/tree/layout.h"

namespace utilities {

// The wizard's page: the two tabs with all their panels. What it shows follows Wizard().
frontend::Layout BuildTuningWizardPage();

}  // namespace utilities
