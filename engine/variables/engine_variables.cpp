#include "engine/variables/engine_variables.h"

#include "engine/model/access_level.h"
#include "engine/model/form_set_database.h"
#include "engine/storage/varstore.h"
#include "engine/variables/kept_settings.h"
#include "engine/variables/variable_cache.h"
#include "platform/firmware/variables.h"

namespace engine {
namespace {

platform::VariableName NameOf(const VariableRecord& record) {
  return {record.name.c_str(), record.guid};
}

// Writing with no attributes would delete the variable.
uint32_t AttributesOf(const VariableRecord& record) {
  return record.attributes != 0 ? record.attributes : platform::kStoredRuntimeVariable;
}

Result<Bytes> ReadDirectVariable(VariableRecord& record) {
  record.attributes = AttributesOf(record);
  uint32_t attributes = 0;
  const PoolBuffer value = TRY(platform::ReadVariableAlloc(NameOf(record), &attributes));
  record.attributes = attributes;
  return Copy(value.bytes());
}

// The pages grey out by the level that a password gave in this start, not by what the store holds:
// an operating system may have left a SystemAccess of its own, and the level may have been refused.
std::optional<Bytes> LevelGivenThisStart() {
  const AccessLevel level = GetAccessLevel();
  if (level == AccessLevel::None) return std::nullopt;
  return Bytes{static_cast<uint8_t>(level == AccessLevel::User ? 1 : 0)};
}

}  // namespace

std::optional<Bytes> ReadEngineVariable(EngineVariable variable) {
  VariableRecord* record = GetVariableRecord(variable);
  if (record == nullptr) return std::nullopt;
  if (record->flags.cache_only) return GetCachedVariableCopy(variable);
  if (variable == EngineVariable::SystemAccess) {
    if (auto level = LevelGivenThisStart()) return level;
  }
  Result<Bytes> value = IsDirectVariable(variable, *record)
                            ? ReadDirectVariable(*record)
                            : ReadVarstoreByConfig(variable, 0, record->size);
  if (!value || value->empty()) return std::nullopt;
  return *std::move(value);
}

EFI_STATUS StoreEngineVariable(EngineVariable variable, ByteSpan data) {
  const VariableRecord* record = GetVariableRecord(variable);
  if (record == nullptr || data.empty()) return EFI_INVALID_PARAMETER;
  if (record->flags.no_write) return EFI_SUCCESS;
  if (record->flags.cache_only) {
    if (VariableCache* cache = WorkingCache()) (*cache)[variable] = Copy(data);
    return EFI_SUCCESS;
  }
  FreeVariableCacheMaster();  // It is about to be out of date.
  if (!IsDirectVariable(variable, *record)) return WriteVarstoreByConfig(variable, data);
  const uint32_t attributes = AttributesOf(*record);
  if (IsKeptSetting(variable, *record, attributes)) {
    return WriteKeptSetting(NameOf(*record), attributes, data);
  }
  return platform::WriteVariable(NameOf(*record), attributes, data);
}

EFI_STATUS WriteEngineVariable(EngineVariable variable, ByteSpan data) {
  TRY(StoreEngineVariable(variable, data));
  RefreshCachedVariable(variable);
  return EFI_SUCCESS;
}

std::optional<EngineVariable> FindVariableByKey(uint32_t key) {
  for (size_t i = 0; i < VariableCount(); ++i) {
    if (GetVariableRecord(VariableAt(i))->varstore_id == key) return VariableAt(i);
  }
  return std::nullopt;
}

}  // namespace engine
