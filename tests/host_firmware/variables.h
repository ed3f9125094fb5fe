#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/byte_reader.h"
#include "platform/firmware/variables.h"

namespace host {

// The variable store. Like real firmware it refuses a change of attributes, and checks the names
// and attributes of the variables under the global GUID.
class Variables {
 public:
  using Name = platform::VariableName;
  struct Variable {
    std::u16string name;
    Guid vendor;
    uint32_t attributes;
    Bytes data;
    friend bool operator==(const Variable&, const Variable&) = default;
  };

  // Shortcuts for tests. They are not counted, logged or checked, so they can plant damage.
  void Set(const Name& name, uint32_t attributes, ByteSpan data);
  void Delete(const Name& name);
  const Variable* Find(const Name& name) const;
  // Empty if there is no such variable.
  Bytes Get(const Name& name) const;
  template <PlainRecord T>
  std::optional<T> GetAs(const Name& name) const {
    const Bytes data = Get(name);
    return data.size() == sizeof(T) ? std::optional(*ReadAt<T>(data)) : std::nullopt;
  }
  const std::vector<Variable>& all() const { return variables_; }
  // The successful SetVariable calls since the last look; a deletion has no data.
  std::vector<Variable> TakeWrites();
  // The room for non-volatile data, in bytes.
  void SetCapacity(size_t capacity) { capacity_ = capacity; }
  void DropVolatile();

  EFI_STATUS GetVariable(const char16_t* name, const Guid* vendor, uint32_t* attributes,
                         size_t* size, void* data) const;
  EFI_STATUS GetNextVariableName(size_t* name_size, char16_t* name, Guid* vendor) const;
  EFI_STATUS SetVariable(const char16_t* name, const Guid* vendor, uint32_t attributes, size_t size,
                         const void* data);
  EFI_STATUS QueryVariableInfo(uint32_t attributes, uint64_t* storage_size,
                               uint64_t* remaining_size, uint64_t* max_variable_size) const;

 private:
  size_t UsedBytes() const;
  EFI_STATUS Store(const Name& name, uint32_t attributes, ByteSpan data);

  std::vector<Variable> variables_;
  std::vector<Variable> writes_;
  size_t capacity_ = 0x40000;
};

}  // namespace host
