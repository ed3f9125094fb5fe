#include "engine/hooks/hooks.h"

#include "base/resident.h"

namespace engine {
namespace {

struct ActiveHooks {
  HookTable table;
};

}  // namespace

void UseHookTable(HookTable table) { Resident<ActiveHooks>().table = table; }

const HookRow* FindHookRow(uint32_t id) {
  for (const HookRow& row : Resident<ActiveHooks>().table) {
    if (row.id == id) return &row;
  }
  return nullptr;
}

bool RunBootPasswordHooks(bool (*fallback)()) {
  bool prompted = false;
  for (auto* hook : HooksOrDefault(HOOK_CHECK_BOOT_PASSWORD, fallback)) {
    if (hook()) prompted = true;
  }
  return prompted;
}

EngineAction GetKeyAction(const KeyRecord& key, EngineAction (*fallback)(KeyRecord&)) {
  EngineAction action = EngineAction::None;
  for (auto* hook : HooksOrDefault(HOOK_MAP_KEY, fallback)) {
    KeyRecord copy = key;
    action = hook(copy);
  }
  return action;
}

EngineAction GetMouseAction(const PointerEvent& event,
                            EngineAction (*fallback)(const PointerEvent&)) {
  return CallHooksReturnLast(HOOK_MAP_MOUSE, fallback, event);
}

ColourScheme QueryColourScheme(void (*fallback)(ColourScheme&)) {
  ColourScheme scheme;
  CallHooksWithArgs(HOOK_GET_COLOURS, fallback, scheme);
  return scheme;
}

}  // namespace engine
