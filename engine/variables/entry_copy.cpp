#include "engine/variables/entry_copy.h"

#include <vector>

#include "base/resident.h"
#include "engine/model/form_set_database.h"
#include "engine/variables/variable_cache.h"

namespace engine {
namespace {

struct EntryCopy {
  // One for each variable index; nothing for a variable that had not come when it was taken.
  std::vector<std::optional<Bytes>> values;
};

std::optional<Bytes>* CopyOf(EngineVariable variable) {
  std::vector<std::optional<Bytes>>& values = Resident<EntryCopy>().values;
  return IndexOf(variable) < values.size() ? &values[IndexOf(variable)] : nullptr;
}

}  // namespace

void TakeEntryCopy() {
  const VariableCache* working = WorkingCache();
  if (working == nullptr) return;
  std::vector<std::optional<Bytes>>& values = Resident<EntryCopy>().values;
  if (values.size() < VariableCount()) values.resize(VariableCount());
  for (size_t index = 0; index < VariableCount(); ++index) {
    std::optional<Bytes>& copy = values[index];
    if (!copy || copy->empty()) copy = Copy(working->Get(VariableAt(index)));
  }
}

std::optional<ByteSpan> GetEntryCopy(EngineVariable variable) {
  const std::optional<Bytes>* copy = CopyOf(variable);
  if (copy == nullptr || !*copy) return std::nullopt;
  return ByteSpan(**copy);
}

void FollowStoredValue(EngineVariable variable, ByteSpan stored) {
  if (std::optional<Bytes>* copy = CopyOf(variable); copy != nullptr && *copy) {
    *copy = Copy(stored);
  }
}

void FollowDriverChange(EngineVariable variable, ByteSpan before, ByteSpan after) {
  std::optional<Bytes>* copy = CopyOf(variable);
  if (copy == nullptr || !*copy) return;
  Bytes& kept = **copy;
  if (kept.size() < after.size()) kept.resize(after.size());
  for (size_t i = 0; i < after.size(); ++i) {
    const uint8_t old = i < before.size() ? before[i] : 0;
    if (after[i] != old) kept[i] = after[i];
  }
}

}  // namespace engine
