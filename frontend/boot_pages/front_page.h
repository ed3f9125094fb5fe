#pragma once

// The "Start" screen, to which the user comes from setup after discarding the changes.

namespace frontend {

// Makes it the main page, and shows it.
void ShowFrontPage();

}  // namespace frontend
