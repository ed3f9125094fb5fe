#pragma once

// The dashboard's choice among the three tuning presets.

#include "frontend/tree/layout.h"
#include "platform/graphics/colour.h"

namespace frontend {

struct TuningLook {
  StringId name;
  ImageId picture;
  ImageId knob;
  platform::Colour colour;
};

// That of the pending choice, or else of the working one.
const TuningLook& ShownTuningLook();
// For the button that shows its name.
gui::PropertyList TuningNameColours();

// Both go round the presets. Customized is only ever shown, never chosen.
void NextTuningChoice();
void PreviousTuningChoice();

void ApplyPendingTuningChoice();
void DropPendingTuningChoice();

}  // namespace frontend
