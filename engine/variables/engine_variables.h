#pragma once

#include <cstdint>
#include <optional>

#include "base/bytes.h"
#include "base/result.h"
#include "engine/model/engine_variable.h"

// Whole variables on their way from and to storage.
namespace engine {

// The stored value, never empty. For a cache-only variable that is its working entry.
std::optional<Bytes> ReadEngineVariable(EngineVariable variable);

// Stores the value, unless the variable is marked as never written, and reads it back into the
// working cache. EFI_INVALID_PARAMETER for an unknown variable or no data. `data` may be the
// working entry itself.
EFI_STATUS WriteEngineVariable(EngineVariable variable, ByteSpan data);

// Only stores the value, so that unsaved answers in the same variable stay in the working cache.
EFI_STATUS StoreEngineVariable(EngineVariable variable, ByteSpan data);

// The first variable with this varstore id.
std::optional<EngineVariable> FindVariableByKey(uint32_t key);

}  // namespace engine
