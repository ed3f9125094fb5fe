#include "driver/hook_table.h"

#include <algorithm>
#include <iterator>

#include "engine/hooks/hook_row.h"
#include "textui/colours.h"
#include "textui/input/action_map.h"

namespace driver {
namespace {

using namespace engine;  // NOLINT(google-build-using-namespace): every row names a hook id.

// One row for each id, in ascending order; a row's functions run from first to last. A row without
// functions switches the caller's default off. engine/hooks/hook_ids.h says when each one runs.
constexpr HookRow kRows[] = {
    Row<HOOK_DRAW_POST_SCREEN>(),

    Row<HOOK_CHECK_BOOT_PASSWORD>(),

    Row<HOOK_CHECK_SETUP_PASSWORD>(),

    Row<HOOK_PROCEED_TO_BOOT>(),

    Row<HOOK_ENTRY_INIT>(),

    Row<HOOK_BOOT_FLOW_BEGIN>(),

    Row<HOOK_MAP_KEY, textui::MapKeyToAction>(),

    Row<HOOK_POLL_POST_KEYS>(),

    Row<HOOK_BEFORE_LEGACY_BOOT>(),

    Row<HOOK_AFTER_LEGACY_BOOT>(),

    Row<HOOK_BEFORE_EFI_BOOT>(),

    Row<HOOK_AFTER_EFI_BOOT>(),

    Row<HOOK_AFTER_SAVE>(),

    Row<HOOK_AFTER_LOAD_DEFAULTS>(),

    Row<HOOK_POST_WAIT_IDLE>(),

    Row<HOOK_RESERVED_10>(),

    Row<HOOK_RESERVED_11>(),

    Row<HOOK_RESERVED_12>(),

    Row<HOOK_RESERVED_13>(),

    Row<HOOK_ENCODE_PASSWORD>(),

    Row<HOOK_GET_COLOURS, textui::GetColourScheme>(),

    Row<HOOK_INVALID_KEY>(),

    Row<HOOK_VARIABLE_CACHE_RESET>(),

    Row<HOOK_DEFAULT_BOOT_ORDER>(),

    Row<HOOK_AFTER_DISCARD>(),

    Row<HOOK_QUESTION_VALUE_SET>(),

    Row<HOOK_BOOT_POPUP>(),

    Row<HOOK_BOOT_MENU_LAUNCH>(),

    Row<HOOK_LOAD_DEFAULTS>(),

    Row<HOOK_BEFORE_SETUP_EXIT>(),

    Row<HOOK_MAP_MOUSE, textui::MapMouseEventToAction>(),

    Row<HOOK_BEFORE_BOOT_ENTRY>(),

    Row<HOOK_POST_SCREEN_READY>(),

    Row<HOOK_SETUP_ENTER>(),

    Row<HOOK_LOGO_SHOWN>(),

    Row<HOOK_RESERVED_24>(),

    Row<HOOK_LEAVE_QUIET_BOOT>(),

    Row<HOOK_SETUP_READY>(),

    Row<HOOK_RESERVED_27>(),
};

constexpr bool OutOfOrder(const HookRow& a, const HookRow& b) { return a.id >= b.id; }
static_assert(std::adjacent_find(std::begin(kRows), std::end(kRows), OutOfOrder) ==
              std::end(kRows));

}  // namespace

engine::HookTable BoardHookTable() { return kRows; }

}  // namespace driver
