#pragma once

// The dashboard's boot order. It lists only the options that the user can see; hidden, disabled and
// unknown entries of BootOrder keep their places.

#include "gui/widgets/item_value.h"

namespace frontend {

// Option numbers: in the pending order, or else in that of the working BootOrder.
gui::ItemOrder ShownBootPriority();
void OnBootPriorityChanged(const gui::ItemValue& order);

// Puts a pending order into the working BootOrder, if that still lists the same options.
void ApplyBootPriority();
void DropPendingBootPriority();

bool IsBootPriorityExpanded();
void ToggleBootPriorityExpanded();

}  // namespace frontend
