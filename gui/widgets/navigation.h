#pragma once

#include <cstdint>
#include <optional>

#include "gui/scene/layer_event.h"
#include "protocols/engine_action.h"

// What containers share when they move the focus among their children.
namespace gui {

class CLayer;

enum class Direction : uint8_t { Backward, Forward };

// The event that a navigation key travels up as, and the way back. Nothing for any other.
std::optional<LayerEvent> NavigationEventOf(EngineAction action);
std::optional<EngineAction> NavigationActionOf(LayerEvent event);

// The nearest focusable layer among the siblings before or after the container's focus child.
// Null when there is none, or no focus child.
CLayer* FindFocusableBeside(const CLayer& container, Direction direction);

// The first focusable layer in `parent` going forward, the last going backward: where a search
// wraps round to.
CLayer* FindFocusableFromEdge(const CLayer& parent, Direction direction);

// The one and then the other: a single round of the container's children.
CLayer* FindFocusableWrapping(const CLayer& container, Direction direction);

}  // namespace gui
