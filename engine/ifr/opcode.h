#pragma once

#include <cstring>

#include "base/bytes.h"
#include "uefi/ifr.h"

namespace engine {

class FormPackage;
class OpcodeRange;

// A view of one opcode of a FormPackage, valid while the package is held (a ControlRecord holds
// its own). No read leaves the opcode: what lies beyond its length reads as zero, and so does all
// of the null opcode.
class Opcode {
 public:
  Opcode() = default;
  // The null opcode when `offset` is 0 or no whole opcode fits there.
  Opcode(const FormPackage* package, uint32_t offset);

  explicit operator bool() const { return package_ != nullptr; }
  bool operator==(const Opcode& other) const {
    return package_ == other.package_ && offset_ == other.offset_;
  }

  IfrOp code() const { return As<EFI_IFR_OP_HEADER>().OpCode; }
  bool opens_scope() const { return As<EFI_IFR_OP_HEADER>().Scope != 0; }
  size_t length() const { return bytes_.size(); }
  ByteSpan bytes() const { return bytes_; }
  // From the start of the package.
  uint32_t offset() const { return offset_; }

  // The opcode's bytes from `position` on as a number or as one of the EFI_IFR_ structures.
  template <typename T>
  T As(size_t position = 0) const {
    T value{};
    const ByteSpan source = From(position);
    if (!source.empty()) {
      std::memcpy(static_cast<void*>(&value), source.data(),
                  source.size() < sizeof value ? source.size() : sizeof value);
    }
    return value;
  }
  ByteSpan From(size_t position) const {
    return position < bytes_.size() ? bytes_.subspan(position) : ByteSpan();
  }
  // A little-endian number of `width` bytes, at most 8.
  uint64_t Number(size_t position, size_t width) const;

  // The opcode right behind this one: the first of its scope, if it opens one.
  Opcode Next() const;
  // The opcode behind this one and its whole scope.
  Opcode NextSibling() const { return {package_, EndOffset()}; }
  // The offset just behind this opcode and its whole scope.
  uint32_t EndOffset() const;
  // The innermost opcode whose scope holds this one.
  Opcode Parent() const;

  // The opcodes directly in this one's scope, without its End.
  OpcodeRange Children() const;
  // Every opcode in this one's scope at any depth, without the last End.
  OpcodeRange Descendants() const;
  // The first descendant with that code.
  Opcode Find(IfrOp wanted) const;

 private:
  friend class OpcodeRange;
  enum class Scopes { Enter, Skip };

  OpcodeRange Inside(Scopes scopes) const;

  const FormPackage* package_ = nullptr;
  uint32_t offset_ = 0;
  ByteSpan bytes_;
};

// A run of opcodes for a range-based for loop.
class OpcodeRange {
 public:
  struct End {};

  OpcodeRange(Opcode first, uint32_t limit, Opcode::Scopes scopes)
      : current_(first), limit_(limit), scopes_(scopes) {}

  OpcodeRange begin() const { return *this; }
  static End end() { return {}; }
  Opcode operator*() const { return current_; }
  bool operator==(End /*unused*/) const { return !current_ || current_.offset() >= limit_; }
  OpcodeRange& operator++();

 private:
  Opcode current_;
  uint32_t limit_;
  Opcode::Scopes scopes_;
};

}  // namespace engine
