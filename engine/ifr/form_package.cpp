#include "engine/ifr/form_package.h"

#include <algorithm>

#include "base/byte_reader.h"
#include "base/byte_writer.h"
#include "uefi/hii_packages.h"

namespace engine {
namespace {

// Far beyond any real form. It bounds the recursion and the walks outwards of all that reads IFR.
constexpr size_t kMaxScopeDepth = 128;
// Several times the forms of the largest mainboard.
constexpr size_t kMaxPackageLength = size_t{2} << 20;

}  // namespace

Result<Ref<FormPackage>> FormPackage::Parse(ByteSpan bytes) {
  const auto header = ReadAt<EFI_HII_PACKAGE_HEADER>(bytes);
  if (!header) return Error(EFI_INVALID_PARAMETER);
  if (header->Type != EFI_HII_PACKAGE_FORMS) return Error(EFI_UNSUPPORTED);
  if (header->Length < kFirstOpcode || header->Length > bytes.size()) {
    return Error(EFI_INVALID_PARAMETER);
  }
  if (header->Length > kMaxPackageLength) return Error(EFI_OUT_OF_RESOURCES);
  auto package = MakeRef<FormPackage>();
  package->bytes_ = Copy(bytes.first(header->Length));
  TRY(package->IndexScopes());
  return package;
}

Result<Ref<FormPackage>> FormPackage::FromPackageList(ByteSpan list) {
  const size_t length = TRY(ReadAt<EFI_HII_PACKAGE_LIST_HEADER>(list)).PackageLength;
  ByteReader in(list.first(std::min(length, list.size())));
  TRY(in.Skip(sizeof(EFI_HII_PACKAGE_LIST_HEADER)));
  while (!in.AtEnd()) {
    const auto header = TRY(in.Peek<EFI_HII_PACKAGE_HEADER>());
    if (header.Type == EFI_HII_PACKAGE_END) break;
    if (header.Length < sizeof header) return Error(EFI_INVALID_PARAMETER);
    const ByteSpan bytes = TRY(in.Bytes(header.Length));
    if (header.Type != EFI_HII_PACKAGE_FORMS) continue;
    Ref<FormPackage> package = TRY(Parse(bytes));
    if (package->First().code() != IfrOp::FormSet) break;
    return package;
  }
  return Error(EFI_NOT_FOUND);
}

Result<Ref<FormPackage>> FormPackage::FromOpcodes(ByteSpan opcodes) {
  EFI_HII_PACKAGE_HEADER header{};
  header.Length = kFirstOpcode + opcodes.size();
  header.Type = EFI_HII_PACKAGE_FORMS;
  return Parse(ByteWriter().Write(header).Append(opcodes).bytes());
}

EFI_STATUS FormPackage::IndexScopes() {
  uint32_t open = kNoScope;
  size_t depth = 0;
  for (uint32_t offset = kFirstOpcode; offset < bytes_.size();) {
    const Opcode opcode = At(offset);
    if (!opcode) return EFI_INVALID_PARAMETER;
    offset += opcode.length();
    if (opcode.code() == IfrOp::End) {
      const bool plain = opcode.length() == sizeof(EFI_IFR_OP_HEADER) && !opcode.opens_scope();
      if (open == kNoScope || !plain) return EFI_INVALID_PARAMETER;
      scopes_[open].end = offset;
      open = scopes_[open].parent;
      --depth;
    } else if (opcode.opens_scope()) {
      if (++depth > kMaxScopeDepth) return EFI_INVALID_PARAMETER;
      scopes_.push_back({.begin = opcode.offset(), .end = 0, .parent = open});
      open = scopes_.size() - 1;
    }
  }
  return open == kNoScope ? EFI_SUCCESS : EFI_INVALID_PARAMETER;
}

const FormPackage::Scope* FormPackage::ScopeAround(uint32_t offset) const {
  const auto later = std::partition_point(scopes_.begin(), scopes_.end(),
                                          [offset](const Scope& s) { return s.begin <= offset; });
  const Scope* scope = later != scopes_.begin() ? &*(later - 1) : nullptr;
  while (scope != nullptr && scope->end <= offset) scope = ScopeAt(scope->parent);
  return scope;
}

}  // namespace engine
