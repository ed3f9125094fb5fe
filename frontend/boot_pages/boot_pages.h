#pragma once

// The two pages of the front page that boot: the order of the boot options, and the list of boot
// entries to start at once. Each is made again whenever it is shown, from the options as they are.

#include <optional>

#include "frontend/tree/layout_node.h"
#include "gui/widgets/item_value.h"

namespace frontend {

// + moves an item of a reorderable list one place towards the start, - one place towards the end.
// Returns the order with the move made, or nothing for any other key or a move beyond an end.
std::optional<gui::ItemOrder> MovedByKey(const gui::ItemOrder& order, uint16_t id,
                                         const gui::ItemEvent& event);

void ShowBootOrderPage();
void ShowBootNowPage();

// The save button and Esc: asks, then stores the shown order in BootOrder and goes to the front
// page.
void OnBootOrderSave();
// The back button: asks, then goes to the front page.
void OnBootNowBack();

}  // namespace frontend
