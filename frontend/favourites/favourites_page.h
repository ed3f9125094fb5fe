#pragma once

// The page on which the user picks favourites from a tree of all questions.

namespace frontend {

// When the forms are loaded: fills the favourites tab.
void InitMarklistPage();

// F3, and the frame's button.
void ShowMarklistPage();

}  // namespace frontend
