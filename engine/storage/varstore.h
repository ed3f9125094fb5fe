#pragma once

#include <cstddef>
#include <string>

#include "base/bytes.h"
#include "base/result.h"
#include "engine/model/engine_variable.h"

// Variable stores that belong to other drivers and are reached through configuration strings.
namespace engine {

struct VariableRecord;

Result<std::u16string> GetConfigHeader(const VariableRecord& record);

// Exactly `width` bytes. A name/value store is read whole, whatever the offset.
Result<Bytes> ReadVarstoreByConfig(EngineVariable variable, size_t offset, size_t width);

// Writes the whole store.
EFI_STATUS WriteVarstoreByConfig(EngineVariable variable, ByteSpan data);

// Hands a configuration string to the driver that it names.
EFI_STATUS RouteConfig(const std::u16string& config);

}  // namespace engine
