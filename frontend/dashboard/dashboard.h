#pragma once

// The one screen of easy mode. Its boot priority and its tuning choice are pending until the user
// saves or leaves for advanced mode.

#include "frontend/tree/layout_node.h"

namespace frontend {

// Builds the page for this run of setup.
void PrepareDashboard();
// Null until then.
LayoutNode* Dashboard();

// Shows it with the present values, and makes it the main page.
void ShowDashboard();
void LeaveDashboardToAdvanced();

// Before a save: when the dashboard is the main page, puts its tuning choice and its boot priority
// into the working cache.
void ApplyDashboardChoices();

// After the defaults were loaded: drops the pending choices, and shows the new values
// once the dashboard is shown.
void ResetDashboardChoices();

// After a change of the processor fan's table.
void RefreshDashboardFanChart();

}  // namespace frontend
