#pragma once

#include <string_view>

#include "base/owners.h"

namespace board {

// A file that QEMU was given with -fw_cfg.
Result<PoolBuffer> ReadEmulatorFile(std::string_view name);

}  // namespace board
