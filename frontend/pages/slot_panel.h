#pragma once

#include "frontend/tree/layout.h"

namespace frontend {

// What sits in the graphics slot, as a row for the engine page of that form.
Layout BuildSlotviewPanel(int width);

}  // namespace frontend
