#pragma once

#include "protocols/engine_action.h"
#include "protocols/key_code.h"

// The driver's own members of HOOK_MAP_KEY and HOOK_MAP_MOUSE. User interfaces go through
// engine::GetKeyAction and engine::GetMouseAction, so that a board can have its say.
namespace textui {

EngineAction MapKeyToAction(KeyRecord& key);
EngineAction MapMouseEventToAction(const PointerEvent& event);

}  // namespace textui
