#pragma once

#include <string>
#include <vector>

#include "base/byte_reader.h"
#include "base/owners.h"
#include "uefi/runtime_services.h"

namespace platform {

// The usual attribute sets.
inline constexpr uint32_t kVolatileVariable = EFI_VARIABLE_BOOTSERVICE_ACCESS;
inline constexpr uint32_t kVolatileRuntimeVariable =
    kVolatileVariable | EFI_VARIABLE_RUNTIME_ACCESS;
inline constexpr uint32_t kStoredVariable = kVolatileVariable | EFI_VARIABLE_NON_VOLATILE;
inline constexpr uint32_t kStoredRuntimeVariable = kStoredVariable | EFI_VARIABLE_RUNTIME_ACCESS;

// Names a UEFI variable. It does not own the name.
struct VariableName {
  const char16_t* name;
  Guid vendor;
};

// The whole variable. `attributes`, when given, receives those that it is stored with.
Result<PoolBuffer> ReadVariableAlloc(const VariableName& variable, uint32_t* attributes = nullptr);

// A variable that is one record or number. A longer one is EFI_BUFFER_TOO_SMALL, as the firmware
// reports it, and a shorter one EFI_BAD_BUFFER_SIZE.
template <PlainRecord T>
Result<T> ReadVariableAs(const VariableName& variable, uint32_t* attributes = nullptr) {
  T record{};
  size_t size = sizeof(T);
  TRY(Runtime().GetVariable(variable.name, &variable.vendor, attributes, &size, &record));
  if (size != sizeof(T)) return Error(EFI_BAD_BUFFER_SIZE);
  return record;
}

// The variable that a record such as SetupVariable names by its kName and kGuid.
template <typename Record>
inline constexpr VariableName kVariableOf{Record::kName, Record::kGuid};

template <PlainRecord Record>
Result<Record> ReadRecordVariable() {
  return ReadVariableAs<Record>(kVariableOf<Record>);
}

// Empty data deletes the variable.
EFI_STATUS WriteVariable(const VariableName& variable, uint32_t attributes, ByteSpan data);

template <PlainRecord T>
EFI_STATUS WriteVariableAs(const VariableName& variable, uint32_t attributes, const T& record) {
  return WriteVariable(variable, attributes, BytesOf(record));
}

// Succeeds also when there was no such variable.
EFI_STATUS DeleteVariable(const VariableName& variable);

bool VariableExists(const VariableName& variable);

struct ListedVariable {
  std::u16string name;
  Guid vendor;
};

// Every variable, in the store's order.
std::vector<ListedVariable> ListVariables();

}  // namespace platform
