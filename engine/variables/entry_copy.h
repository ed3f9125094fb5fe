#pragma once

// What the stores held when setup was entered this time: the old answers of the change review. It
// follows what storage is later found to hold, and what drivers write into their own stores, so
// that against it only what the user changed stands out. A store is found again by what it is,
// never by its place in the variable table, which changes as form sets come and go.

#include <optional>

#include "base/bytes.h"
#include "engine/model/engine_variable.h"

namespace engine {

// Copies every working entry, in place of what an earlier entry copied: drivers may have changed
// their stores since. A variable that storage did not have is copied as empty: its questions
// showed nothing.
void TakeEntryCopy();

// Nothing for a store that came after the copy was taken.
std::optional<ByteSpan> GetEntryCopy(EngineVariable variable);

// Storage was read, and holds `stored`.
void FollowStoredValue(EngineVariable variable, ByteSpan stored);

// A driver changed its own store from `before` to `after`; the bytes that it changed are no
// change of the user's.
void FollowDriverChange(EngineVariable variable, ByteSpan before, ByteSpan after);

// The store went with its driver; another that takes its place later has other answers.
void ForgetEntryCopy(EngineVariable variable);

}  // namespace engine
