#include "platform/firmware/variables.h"

namespace platform {

Result<PoolBuffer> ReadVariableAlloc(const VariableName& variable, uint32_t* attributes) {
  size_t size = 0;
  const EFI_STATUS probe =
      Runtime().GetVariable(variable.name, &variable.vendor, nullptr, &size, nullptr);
  if (probe != EFI_BUFFER_TOO_SMALL) return Error(IsError(probe) ? probe : EFI_NOT_FOUND);

  PoolBuffer data = TRY(PoolBuffer::Allocate(size));
  TRY(Runtime().GetVariable(variable.name, &variable.vendor, attributes, &size, data.data()));
  data.Truncate(size);
  return data;
}

EFI_STATUS WriteVariable(const VariableName& variable, uint32_t attributes, ByteSpan data) {
  return Runtime().SetVariable(variable.name, &variable.vendor, attributes, data.size(),
                               data.data());
}

EFI_STATUS DeleteVariable(const VariableName& variable) {
  const EFI_STATUS status = WriteVariable(variable, 0, {});
  return status == EFI_NOT_FOUND ? EFI_SUCCESS : status;
}

bool VariableExists(const VariableName& variable) {
  size_t size = 0;
  return Runtime().GetVariable(variable.name, &variable.vendor, nullptr, &size, nullptr) ==
         EFI_BUFFER_TOO_SMALL;
}

std::vector<ListedVariable> ListVariables() {
  std::vector<ListedVariable> variables;
  std::vector<char16_t> name(64);
  Guid vendor;
  for (;;) {
    const size_t capacity = name.size() * sizeof(char16_t);
    size_t size = capacity;
    const EFI_STATUS status = Runtime().GetNextVariableName(&size, name.data(), &vendor);
    if (status == EFI_BUFFER_TOO_SMALL && size > capacity) {
      name.resize(size / sizeof(char16_t) + 1);
      continue;
    }
    if (IsError(status)) return variables;
    variables.push_back({name.data(), vendor});
  }
}

}  // namespace platform
