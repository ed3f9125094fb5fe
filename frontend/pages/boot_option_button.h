#pragma once

#include "frontend/tree/layout.h"

namespace frontend {

// The picture for the kind of device from which the option boots.
ImageId BootOptionIconKind(uint16_t option);

// An item of a reorder list: the option's icon and name. Its height is 48.
Layout BootOptionButton(uint16_t option, int width, NodeId id = {});

}  // namespace frontend
