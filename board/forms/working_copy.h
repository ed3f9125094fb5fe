#pragma once

#include "base/services.h"
#include "protocols/setup_access.h"

namespace board {

// The unsaved value of a store while setup runs, to be read or changed in place; else null.
template <typename Store>
Store* WorkingCopy() {
  const auto* setup = Locate<SETUP_ACCESS_PROTOCOL>();
  void* buffer = nullptr;
  size_t size = 0;
  if (setup == nullptr ||
      IsError(setup->FindVariableByNameGuid(Store::kName, &Store::kGuid, &buffer, &size))) {
    return nullptr;
  }
  return size == sizeof(Store) ? static_cast<Store*>(buffer) : nullptr;
}

}  // namespace board
