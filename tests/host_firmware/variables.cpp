/*
 * Keeps UEFI variables in a vector and answers the variable services from it. SetVariable checks
 * the arguments and settles deletion and appending, then hands the full value to Store, which
 * applies the limits on size, global names and capacity before it calls Set. Set, Get, Delete and
 * Find work straight on the vector, without these checks. The order of the vector is also the
 * order in which GetNextVariableName lists the names. Writes and deletions made through
 * SetVariable are logged in a second vector until TakeWrites empties it.
 */
#include "tests/host_firmware/variables.h"

#include <algorithm>
#include <utility>

#include "tests/host_firmware/buffers.h"

namespace host {
namespace {

using platform::kStoredRuntimeVariable;
using platform::kVolatileRuntimeVariable;

constexpr size_t kLargestStoredVariable = 0x8400;
constexpr size_t kLargestVolatileVariable = 0x40000;
constexpr uint32_t kAccess = EFI_VARIABLE_BOOTSERVICE_ACCESS | EFI_VARIABLE_RUNTIME_ACCESS;

// A '#' stands for an upper-case hexadecimal digit.
constexpr std::u16string_view kStoredGlobals[] = {
    u"Boot####",     u"BootNext",    u"BootOrder",       u"ConIn",   u"ConOut", u"Driver####",
    u"DriverOrder",  u"ErrOut",      u"HwErrRecSupport", u"Key####", u"Lang",   u"OsIndications",
    u"PlatformLang", u"SysPrep####", u"SysPrepOrder",    u"Timeout",
};
constexpr std::u16string_view kVolatileGlobals[] = {
    u"BootCurrent",
    u"BootOptionSupport",
    u"ConInDev",
    u"ConOutDev",
    u"ErrOutDev",
    u"LangCodes",
    u"OsIndicationsSupported",
    u"PlatformLangCodes",
    u"PlatformRecovery####",
    u"SecureBoot",
    u"SetupMode",
};

// The four-iterator std::equal also compares lengths: Boot#### accepts Boot00AF, but neither Boot1
// nor Boot00af.
bool IsListed(std::span<const std::u16string_view> patterns, std::u16string_view name) {
  const auto fits = [](char16_t wanted, char16_t c) {
    return wanted == u'#' ? (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') : wanted == c;
  };
  return std::any_of(patterns.begin(), patterns.end(), [&](std::u16string_view pattern) {
    return std::equal(pattern.begin(), pattern.end(), name.begin(), name.end(), fits);
  });
}

bool IsAllowedGlobal(std::u16string_view name, uint32_t attributes) {
  return (attributes == kStoredRuntimeVariable && IsListed(kStoredGlobals, name)) ||
         (attributes == kVolatileRuntimeVariable && IsListed(kVolatileGlobals, name));
}

bool IsStored(uint32_t attributes) { return (attributes & EFI_VARIABLE_NON_VOLATILE) != 0; }

}  // namespace

// The result points into the vector, so it holds only until the next Set or Delete.
const Variables::Variable* Variables::Find(const Name& name) const {
  for (const Variable& variable : variables_) {
    if (variable.vendor == name.vendor && variable.name == name.name) return &variable;
  }
  return nullptr;
}

Bytes Variables::Get(const Name& name) const {
  const Variable* variable = Find(name);
  return variable ? variable->data : Bytes{};
}

void Variables::Set(const Name& name, uint32_t attributes, ByteSpan data) {
  // A rewritten variable moves to the end, as it does in flash.
  Variable variable{name.name, name.vendor, attributes, Copy(data)};
  // Comes after the copy above, since data may point into the entry that is removed here.
  Delete(name);
  variables_.push_back(std::move(variable));
}

void Variables::Delete(const Name& name) {
  if (const Variable* variable = Find(name))
    variables_.erase(variables_.begin() + (variable - variables_.data()));
}

std::vector<Variables::Variable> Variables::TakeWrites() { return std::exchange(writes_, {}); }

void Variables::DropVolatile() {
  std::erase_if(variables_,
                [](const Variable& variable) { return !IsStored(variable.attributes); });
}

size_t Variables::UsedBytes() const {
  size_t used = 0;
  for (const Variable& variable : variables_)
    used += IsStored(variable.attributes) ? variable.data.size() : 0;
  return used;
}

EFI_STATUS Variables::GetVariable(const char16_t* name, const Guid* vendor, uint32_t* attributes,
                                  size_t* size, void* data) const {
  if (name == nullptr || vendor == nullptr || size == nullptr) return EFI_INVALID_PARAMETER;
  const Variable* variable = Find({name, *vendor});
  if (variable == nullptr) return EFI_NOT_FOUND;
  if (attributes != nullptr) *attributes = variable->attributes;
  return CopyOut(variable->data, size, data);
}

// An empty name starts the listing; any other must still exist, as the listing resumes behind it.
// A variable rewritten in between moves to the end and changes what follows.
EFI_STATUS Variables::GetNextVariableName(size_t* name_size, char16_t* name, Guid* vendor) const {
  if (name_size == nullptr || name == nullptr || vendor == nullptr) return EFI_INVALID_PARAMETER;
  size_t next = 0;
  if (*name != 0) {
    const Variable* previous = Find({name, *vendor});
    if (previous == nullptr) return EFI_INVALID_PARAMETER;
    next = static_cast<size_t>(previous - variables_.data()) + 1;
  }
  if (next == variables_.size()) return EFI_NOT_FOUND;
  TRY(CopyOut(TerminatedBytes(variables_[next].name), name_size, name));
  *vendor = variables_[next].vendor;
  return EFI_SUCCESS;
}

EFI_STATUS Variables::Store(const Name& name, uint32_t attributes, ByteSpan data) {
  if (data.size() > (IsStored(attributes) ? kLargestStoredVariable : kLargestVolatileVariable))
    return EFI_INVALID_PARAMETER;
  if (name.vendor == kGlobalVariableGuid && !IsAllowedGlobal(name.name, attributes))
    return EFI_INVALID_PARAMETER;
  const Bytes old = Get(name);
  // The old value's room is given back first: with 100 bytes of capacity, 90 in use and 30 of them
  // in the old value, 40 new bytes just fit. SetVariable has made sure that the attributes are
  // unchanged, so the subtraction cannot go below zero.
  if (IsStored(attributes) && UsedBytes() - old.size() + data.size() > capacity_)
    return EFI_OUT_OF_RESOURCES;
  // Equal data keeps its place in the vector but is still logged. SetVariable passes no empty
  // data, so a new variable differs from the empty old value and is set, and Find below has a
  // result.
  if (!SameBytes(old, data)) Set(name, attributes, data);
  writes_.push_back(*Find(name));
  return EFI_SUCCESS;
}

EFI_STATUS Variables::SetVariable(const char16_t* name, const Guid* vendor, uint32_t attributes,
                                  size_t size, const void* data) {
  if (name == nullptr || *name == 0 || vendor == nullptr || (size != 0 && data == nullptr))
    return EFI_INVALID_PARAMETER;
  const bool append = (attributes & EFI_VARIABLE_APPEND_WRITE) != 0;
  attributes &= ~EFI_VARIABLE_APPEND_WRITE;
  if ((attributes & EFI_VARIABLE_TIME_BASED_AUTHENTICATED_WRITE_ACCESS) != 0)
    return EFI_SECURITY_VIOLATION;
  if (attributes > kStoredRuntimeVariable ||
      (attributes != 0 && (attributes & EFI_VARIABLE_BOOTSERVICE_ACCESS) == 0))
    return EFI_INVALID_PARAMETER;

  const Name key{name, *vendor};
  const Variable* existing = Find(key);
  // Other attributes need a deletion first; 0 passes because it asks for one.
  if (existing != nullptr && attributes != 0 && attributes != existing->attributes)
    return EFI_INVALID_PARAMETER;
  // Stands before the deletion below, which a size of 0 would otherwise set off.
  if (append && size == 0) return EFI_SUCCESS;
  if (size == 0 || (attributes & kAccess) == 0) {
    if (existing == nullptr) return EFI_NOT_FOUND;
    Delete(key);
    writes_.push_back({name, *vendor, attributes, {}});
    return EFI_SUCCESS;
  }
  // Appending builds the whole new value, so the limits in Store apply to the sum and the log
  // shows all of it.
  Bytes value = append ? Get(key) : Bytes{};
  Append(value, {static_cast<const uint8_t*>(data), size});
  return Store(key, attributes, value);
}

EFI_STATUS Variables::QueryVariableInfo(uint32_t attributes, uint64_t* storage_size,
                                        uint64_t* remaining_size,
                                        uint64_t* max_variable_size) const {
  // The remaining room stops at 0, since Set and SetCapacity can push the use above the capacity.
  // For volatile attributes nothing counts as used.
  if ((attributes & kAccess) == 0) return EFI_INVALID_PARAMETER;
  *storage_size = capacity_;
  *remaining_size = capacity_ - std::min(capacity_, IsStored(attributes) ? UsedBytes() : 0);
  *max_variable_size = IsStored(attributes) ? kLargestStoredVariable : kLargestVolatileVariable;
  return EFI_SUCCESS;
}

}  // namespace host
