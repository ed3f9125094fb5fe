#pragma once

namespace frontend {

// Covers the screen, at once, until another page is shown.
void ShowLoadingPage();

// The same page without its logo and its text, to lie behind a pop-up.
void ShowPlainBackdrop();

}  // namespace frontend
