#pragma once

// Bringing the screen up to date after values have changed.
namespace frontend {

// Compares every row of the current engine page with the engine, and redraws those that differ.
void RefreshCurrentEnginePage();

// After a change of language or of many values at once: every page that has widgets, the engine's
// and the front end's alike. The main page is redrawn now, and the others when they are next shown.
void RefreshAllPages();

// Once a second while the advanced frame is shown: the clock, and rows with a refresh interval.
void RefreshTimedControls();

// An editor that is open must not have its value replaced.
void SetTimedRefreshEnabled(bool enabled);

}  // namespace frontend
