#pragma once

#include <optional>

#include "protocols/colour_scheme.h"

namespace textui {

// The driver's own member of HOOK_GET_COLOURS.
void GetColourScheme(ColourScheme& scheme);

// The colours for an object that is being made now: those of the hooks, unless overridden.
ColourScheme CurrentColours();

// Gives the objects made during its life other colours, as a frame does for its controls.
class ScopedColours {
 public:
  explicit ScopedColours(const ColourScheme& scheme);
  ScopedColours(const ScopedColours&) = delete;
  ScopedColours& operator=(const ScopedColours&) = delete;
  ~ScopedColours();

 private:
  std::optional<ColourScheme> previous_;
};

}  // namespace textui
