#pragma once

#include <functional>

#include "textui/input/input_action.h"

namespace textui {

// While the text page browser runs, pop-ups read from its action source; null ends that.
void ShareActionSource(InputActionObject* source);

// Draws, flushes and hands the next action to `handle`, until that returns true. `after_flush` may
// place the console's cursor. EFI_NOT_READY as soon as no key can arrive.
EFI_STATUS RunModalLoop(const std::function<void()>& draw,
                        const std::function<bool(InputAction&)>& handle,
                        const std::function<void()>& after_flush = {});

}  // namespace textui
