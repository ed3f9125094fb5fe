#pragma once

#include <vector>

#include "base/bytes.h"
#include "base/ref.h"
#include "base/result.h"
#include "engine/ifr/opcode.h"

namespace engine {

// A checked, unchangeable copy of a forms package: every opcode lies inside it and every scope is
// closed. Its scopes are indexed, so skipping one or finding those around an opcode needs no walk.
class FormPackage : public RefCounted {
 public:
  // `bytes` begins with the package header. EFI_UNSUPPORTED for another type of package,
  // EFI_INVALID_PARAMETER for a malformed one, EFI_OUT_OF_RESOURCES for one of absurd size.
  static Result<Ref<FormPackage>> Parse(ByteSpan bytes);
  // The first forms package of a package list, which must begin with a form set. EFI_NOT_FOUND
  // when there is none.
  static Result<Ref<FormPackage>> FromPackageList(ByteSpan list);
  // Makes a package of bare opcodes; the first lands at kFirstOpcode.
  static Result<Ref<FormPackage>> FromOpcodes(ByteSpan opcodes);

  static constexpr uint32_t kFirstOpcode = 4;

  ByteSpan bytes() const { return bytes_; }
  Opcode At(uint32_t offset) const { return {this, offset}; }
  Opcode First() const { return At(kFirstOpcode); }

 private:
  friend class Opcode;

  struct Scope {
    uint32_t begin;   // The opening opcode.
    uint32_t end;     // Just behind the End.
    uint32_t parent;  // Index of the scope around it.
  };
  static constexpr uint32_t kNoScope = ~uint32_t{0};

  EFI_STATUS IndexScopes();
  const Scope* ScopeAt(uint32_t index) const {
    return index < scopes_.size() ? &scopes_[index] : nullptr;
  }
  // The innermost scope that opens at or before `offset` and ends behind it.
  const Scope* ScopeAround(uint32_t offset) const;

  Bytes bytes_;
  std::vector<Scope> scopes_;  // By `begin`.
};

}  // namespace engine
