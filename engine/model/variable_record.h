#pragma once

#include <string>

#include "base/guid.h"
#include "engine/model/engine_variable.h"
#include "uefi/types.h"

namespace engine {

struct VariableFlags {
  bool no_write = false;    // Not written back on a save.
  bool cache_only = false;  // Has no storage but the working cache.
  bool efi = false;         // A UEFI variable, whatever its index.
  bool name_value = false;  // One entry of a name/value store.
};

// What is known about one variable store.
struct VariableRecord {
  // What fits the name field of a stored record. Names from form sets may be longer.
  static constexpr size_t kMaxStoredNameLength = 39;

  Guid guid{};
  std::u16string name;
  uint32_t attributes = 0;   // 0 until the variable has been read.
  uint32_t varstore_id = 0;  // Of the last varstore that was mapped onto the record.
  VariableFlags flags;
  EFI_STRING_ID name_id = 0;        // Of a name/value entry.
  EFI_HII_HANDLE handle = nullptr;  // The owning form set; null when none has claimed it.
  uint16_t size = 0;
};

// True for a store that is reached with GetVariable and SetVariable; the others go through the
// configuration routing.
inline bool IsDirectVariable(EngineVariable variable, const VariableRecord& record) {
  const size_t index = IndexOf(variable);
  return record.flags.efi || (index >= 1 && index <= 15) || (index >= 22 && index <= 25) ||
         (index >= 47 && index <= 54);
}

}  // namespace engine
