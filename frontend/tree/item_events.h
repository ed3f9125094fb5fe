#pragma once

#include "gui/widgets/item_event.h"

namespace frontend {

// The callback of every widget that reports. The node's descriptor has the first say; a key that
// it leaves goes to the hot keys.
void OnItemEvent(gui::ItemContext* context, gui::ItemEvent& event);

}  // namespace frontend
