#include "engine/ifr/form_set_header.h"

namespace engine {

FormSetRecord ReadFormSetClass(Opcode form_set) {
  FormSetRecord record{.guid = form_set.As<Guid>(offsetof(EFI_IFR_FORM_SET, FormSetGuid))};
  for (const Opcode opcode : form_set.Children()) {
    if (opcode.code() != IfrOp::Guid) continue;
    const auto extension = opcode.As<EFI_IFR_GUID_CLASS>();
    if (extension.ExtendOpCode == EFI_IFR_EXTEND_OP_CLASS) record.form_class = extension.Class;
    if (extension.ExtendOpCode == EFI_IFR_EXTEND_OP_SUBCLASS) record.subclass = extension.Class;
  }
  return record;
}

bool HasSetupClass(Opcode form_set) {
  const auto first_class = form_set.As<Guid>(sizeof(EFI_IFR_FORM_SET));
  return first_class == kPlatformSetupFormSetGuid || first_class == kDriverHealthFormSetGuid;
}

std::vector<Opcode> ListFormSetLevel(Opcode form_set) {
  std::vector<Opcode> opcodes;
  const uint32_t end = form_set.EndOffset();
  for (Opcode opcode = form_set.Next(); opcode && opcode.offset() < end;
       opcode = IsForm(opcode.code()) ? opcode.NextSibling() : opcode.Next()) {
    opcodes.push_back(opcode);
  }
  return opcodes;
}

}  // namespace engine
