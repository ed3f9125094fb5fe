#pragma once

#include <memory>

#include "textui/controls/control.h"

namespace textui {

// The control that shows records of that type, not yet initialised; null for a type without one.
std::unique_ptr<Control> CreateControl(engine::ControlType type);

}  // namespace textui
