#include "engine/variables/user_defaults.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>

#include "base/byte_reader.h"
#include "base/byte_writer.h"
#include "engine/hooks/hooks.h"
#include "engine/model/form_set_database.h"
#include "engine/state.h"
#include "engine/variables/engine_variables.h"
#include "engine/variables/kept_from_user.h"
#include "engine/variables/variable_cache.h"
#include "platform/text/strings.h"
#include "protocols/password_variable.h"

namespace engine {
namespace {

using StoredName = std::array<char16_t, VariableRecord::kMaxStoredNameLength + 1>;

// The UserDefaultsImage is a 32-bit count and that many of these, each followed by its data.
struct [[gnu::packed]] SavedVariable {
  uint32_t index;  // At the time of saving.
  uint16_t size;
  Guid guid;
  StoredName name;
};
static_assert(sizeof(SavedVariable) == 102);

StoredName StoredNameOf(const VariableRecord& record) {
  StoredName name{};
  platform::StoreText(record.name, name);
  return name;
}

bool IsSaved(EngineVariable variable) {
  switch (variable) {
    case EngineVariable::UserDefaults:
    case EngineVariable::FormList:
    case EngineVariable::BootOrder:
    case EngineVariable::LegacyDevOrder:
    case EngineVariable::BootOptionCount:
    case EngineVariable::BootEntryCount:
    case EngineVariable::Scratch:  // May hold a password that its driver never meant to be stored.
      return false;
    default:
      return true;
  }
}

// Of the password record, only the setting behind the passwords belongs to the user's defaults:
// the passwords themselves are neither kept a second time nor brought back from an older image.
constexpr size_t kPasswordsEnd = offsetof(PasswordVariable, quiet_boot);

bool Describes(const SavedVariable& saved, const VariableRecord& record) {
  const Guid guid = saved.guid;
  const StoredName name = saved.name;
  return guid == record.guid && name == StoredNameOf(record);
}

std::optional<EngineVariable> FindTarget(const SavedVariable& saved, const VariableCache& cache) {
  if (saved.index < VariableCount()) {
    const EngineVariable same = VariableAt(saved.index);
    if (cache.Get(same).size() == saved.size && Describes(saved, *GetVariableRecord(same))) {
      return same;
    }
  }
  for (size_t i = 0; i < VariableCount(); ++i) {
    const VariableRecord& record = *GetVariableRecord(VariableAt(i));
    if (record.size == saved.size && Describes(saved, record)) return VariableAt(i);
  }
  return std::nullopt;
}

EFI_STATUS RestoreRecords(ByteSpan image, VariableCache& cache) {
  ByteReader in(image);
  for (uint32_t left = TRY(in.U32()); left > 0; --left) {
    const auto saved = TRY(in.Read<SavedVariable>());
    const ByteSpan data = TRY(in.Bytes(saved.size));
    const auto target = FindTarget(saved, cache);
    // What is never written tells the state of the machine, such as the access level or the lock of
    // a drive, and an older state would be a wrong one.
    if (!target || GetVariableRecord(*target)->flags.no_write) continue;
    const size_t skipped = *target == EngineVariable::Passwords ? kPasswordsEnd : 0;
    if (cache[*target].size() >= data.size() && data.size() > skipped) {
      std::copy(data.begin() + skipped, data.end(), cache[*target].begin() + skipped);
    }
  }
  return EFI_SUCCESS;
}

}  // namespace

EFI_STATUS SaveUserDefaults() {
  VariableCache* cache = WorkingCache();
  if (cache == nullptr) return EFI_NOT_READY;

  ByteWriter image;
  uint32_t count = 0;
  image.U32(count);
  for (uint32_t i = 0; i < VariableCount(); ++i) {
    const ByteSpan data = cache->Get(VariableAt(i));
    if (!IsSaved(VariableAt(i)) || data.size() > UINT16_MAX) continue;
    const VariableRecord& record = *GetVariableRecord(VariableAt(i));
    const auto size = static_cast<uint16_t>(data.size());
    Bytes saved = Copy(data);
    if (VariableAt(i) == EngineVariable::Passwords) {
      std::fill_n(saved.begin(), std::min(kPasswordsEnd, saved.size()), 0);
    }
    image.Write(SavedVariable{i, size, record.guid, StoredNameOf(record)}).Append(saved);
    ++count;
  }
  image.Patch(0, count);
  return WriteEngineVariable(EngineVariable::UserDefaults, image.bytes());
}

void RestoreUserDefaults() {
  const auto image = GetCachedVariableCopy(EngineVariable::UserDefaults);
  if (!image) return;
  {
    const KeptFromUser kept;
    // An image that breaks off still gives the variables before the break.
    RestoreRecords(*image, *WorkingCache());
  }
  CallHooks(HOOK_VARIABLE_CACHE_RESET);
  State().value_changed = true;
  State().reset_required = true;
}

}  // namespace engine
