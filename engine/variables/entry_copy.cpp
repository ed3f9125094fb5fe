#include "engine/variables/entry_copy.h"

#include <string>
#include <vector>

#include "base/resident.h"
#include "engine/model/form_set_database.h"
#include "engine/variables/variable_cache.h"

namespace engine {
namespace {

// A variable reached with GetVariable is the same whichever form set declares it; a store that
// goes through the configuration routing belongs to the driver of its form set.
struct StoreIdentity {
  EFI_HII_HANDLE owner = nullptr;
  Guid guid{};
  std::u16string name;

  bool operator==(const StoreIdentity&) const = default;
};

struct CopiedStore {
  StoreIdentity store;
  Bytes value;
};

struct EntryCopy {
  std::vector<CopiedStore> stores;
};

std::optional<StoreIdentity> IdentityOf(EngineVariable variable) {
  const VariableRecord* record = GetVariableRecord(variable);
  if (record == nullptr) return std::nullopt;
  const EFI_HII_HANDLE owner = IsDirectVariable(variable, *record) ? nullptr : record->handle;
  return StoreIdentity{owner, record->guid, record->name};
}

Bytes* CopyOf(EngineVariable variable) {
  const std::optional<StoreIdentity> identity = IdentityOf(variable);
  if (!identity) return nullptr;
  for (CopiedStore& copied : Resident<EntryCopy>().stores) {
    if (copied.store == *identity) return &copied.value;
  }
  return nullptr;
}

}  // namespace

void TakeEntryCopy() {
  std::vector<CopiedStore>& stores = Resident<EntryCopy>().stores;
  stores.clear();
  const VariableCache* working = WorkingCache();
  if (working == nullptr) return;
  for (size_t index = 0; index < VariableCount(); ++index) {
    const EngineVariable variable = VariableAt(index);
    if (std::optional<StoreIdentity> identity = IdentityOf(variable)) {
      stores.push_back({*std::move(identity), Copy(working->Get(variable))});
    }
  }
}

std::optional<ByteSpan> GetEntryCopy(EngineVariable variable) {
  const Bytes* copy = CopyOf(variable);
  if (copy == nullptr) return std::nullopt;
  return ByteSpan(*copy);
}

void FollowStoredValue(EngineVariable variable, ByteSpan stored) {
  if (Bytes* copy = CopyOf(variable)) *copy = Copy(stored);
}

void FollowDriverChange(EngineVariable variable, ByteSpan before, ByteSpan after) {
  Bytes* copy = CopyOf(variable);
  if (copy == nullptr) return;
  if (copy->size() < after.size()) copy->resize(after.size());
  for (size_t i = 0; i < after.size(); ++i) {
    const uint8_t old = i < before.size() ? before[i] : 0;
    if (after[i] != old) (*copy)[i] = after[i];
  }
}

void ForgetEntryCopy(EngineVariable variable) {
  const std::optional<StoreIdentity> identity = IdentityOf(variable);
  if (!identity) return;
  std::erase_if(Resident<EntryCopy>().stores,
                [&](const CopiedStore& copied) { return copied.store == *identity; });
}

}  // namespace engine
