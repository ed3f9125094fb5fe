#pragma once

// What the stores held when setup was first entered in this boot: the old answers of the change
// review. It follows what storage is later found to hold, and what drivers write into their own
// stores, so that against it only what the user changed stands out.

#include <optional>

#include "base/bytes.h"
#include "engine/model/engine_variable.h"

namespace engine {

// Copies each working entry that has no copy yet. A variable that storage did not have is copied
// as empty: its questions showed nothing.
void TakeEntryCopy();

// Nothing for a variable that came after the copy was taken.
std::optional<ByteSpan> GetEntryCopy(EngineVariable variable);

// Storage was read, and holds `stored`.
void FollowStoredValue(EngineVariable variable, ByteSpan stored);

// A driver changed its own store from `before` to `after`; the bytes that it changed are no
// change of the user's.
void FollowDriverChange(EngineVariable variable, ByteSpan before, ByteSpan after);

}  // namespace engine
