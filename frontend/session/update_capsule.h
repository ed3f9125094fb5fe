#pragma once

#include <optional>

#include "base/bytes.h"

namespace frontend {

// The firmware image that the previous boot handed over in a capsule, with its own capsule header.
std::optional<ByteSpan> FindUpdateCapsuleInHob();

}  // namespace frontend
