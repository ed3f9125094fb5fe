#include "engine/ifr/opcode.h"

#include "base/byte_reader.h"
#include "engine/ifr/form_package.h"

namespace engine {

Opcode::Opcode(const FormPackage* package, uint32_t offset) {
  if (package == nullptr || offset < FormPackage::kFirstOpcode) return;
  const ByteSpan all = package->bytes();
  const auto header = ReadAt<EFI_IFR_OP_HEADER>(all, offset);
  if (!header || header->Length < sizeof(EFI_IFR_OP_HEADER)) return;
  if (header->Length > all.size() - offset) return;
  package_ = package;
  offset_ = offset;
  bytes_ = all.subspan(offset, header->Length);
}

uint64_t Opcode::Number(size_t position, size_t width) const {
  const auto value = As<uint64_t>(position);
  return width >= sizeof value ? value : value & ((uint64_t{1} << (8 * width)) - 1);
}

Opcode Opcode::Next() const { return {package_, static_cast<uint32_t>(offset_ + length())}; }

uint32_t Opcode::EndOffset() const {
  const FormPackage::Scope* scope = opens_scope() ? package_->ScopeAround(offset_) : nullptr;
  return scope != nullptr && scope->begin == offset_ ? scope->end : offset_ + length();
}

Opcode Opcode::Parent() const {
  if (!*this) return {};
  const FormPackage::Scope* scope = package_->ScopeAround(offset_);
  if (scope != nullptr && scope->begin == offset_) scope = package_->ScopeAt(scope->parent);
  return scope != nullptr ? package_->At(scope->begin) : Opcode();
}

OpcodeRange Opcode::Children() const { return Inside(Scopes::Skip); }

OpcodeRange Opcode::Descendants() const { return Inside(Scopes::Enter); }

OpcodeRange Opcode::Inside(Scopes scopes) const {
  if (!opens_scope()) return {Opcode(), 0, scopes};
  return {Next(), static_cast<uint32_t>(EndOffset() - sizeof(EFI_IFR_OP_HEADER)), scopes};
}

Opcode Opcode::Find(IfrOp wanted) const {
  for (const Opcode inner : Descendants()) {
    if (inner.code() == wanted) return inner;
  }
  return {};
}

OpcodeRange& OpcodeRange::operator++() {
  current_ = scopes_ == Opcode::Scopes::Enter ? current_.Next() : current_.NextSibling();
  return *this;
}

}  // namespace engine
