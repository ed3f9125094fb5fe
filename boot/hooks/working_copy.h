#pragma once

#include "base/services.h"
#include "protocols/setup_access.h"

namespace boot {

// The working copy of a variable, as board code gets at it. Null when setup has not started, or the
// variable is missing or too short.
template <typename Record>
Record* FindWorkingCopy(const char16_t* name = Record::kName, const Guid& guid = Record::kGuid) {
  const auto* access = Locate<SETUP_ACCESS_PROTOCOL>();
  void* buffer = nullptr;
  size_t size = 0;
  if (access == nullptr || IsError(access->FindVariableByNameGuid(name, &guid, &buffer, &size))) {
    return nullptr;
  }
  return size >= sizeof(Record) ? static_cast<Record*>(buffer) : nullptr;
}

}  // namespace boot
