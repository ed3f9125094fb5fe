#pragma once

// The tool buttons that both modes have.

#include "frontend/tree/layout.h"

namespace frontend {

// Drops down the list of languages.
Layout LanguageButton();

// For the bottom bar. A panel above it tells where to find more answers, while the pointer is over
// the button or after it was chosen.
Layout FaqButton();

}  // namespace frontend
