#pragma once

#include "engine/hooks/hooks.h"

namespace driver {

// The functions that this board runs at each of the engine's hooks.
engine::HookTable BoardHookTable();

}  // namespace driver
