#include "engine/model/control_editing.h"

#include "base/byte_writer.h"
#include "engine/ifr/conditions.h"
#include "engine/ifr/fields.h"

namespace engine {
namespace {

constexpr EFI_IFR_OP_HEADER kEnd{IfrOp::End, sizeof(EFI_IFR_OP_HEADER), 0};

// The opcodes of a control from its outermost condition to the end of its own scope, open to
// changes until Commit makes them its package.
class PrivateOpcodes {
 public:
  enum class Scope { Keep, Empty };

  explicit PrivateOpcodes(ControlRecord& control, Scope scope = Scope::Keep)
      : control_(control), opcode_(control.opcode()) {
    if (!opcode_) return;
    const Opcode condition = control.condition();
    start_ =
        condition && condition.offset() < opcode_.offset() ? condition.offset() : opcode_.offset();
    const size_t end =
        scope == Scope::Keep ? opcode_.EndOffset() : opcode_.offset() + opcode_.length();
    bytes_.Append(control.package->bytes().subspan(start_, end - start_));
    for (Opcode outer = opcode_.Parent(); outer.offset() >= start_; outer = outer.Parent()) {
      ++open_scopes_;
    }
    if (scope == Scope::Empty) {
      auto header = opcode_.As<EFI_IFR_OP_HEADER>();
      header.Scope = 1;
      Patch(opcode_, 0, header);
      ++open_scopes_;
    }
  }

  // Changes a field of the control's opcode or of one in front of it, if the opcode has it.
  template <typename T>
  void Patch(Opcode opcode, size_t position, T value) {
    if (opcode.offset() < start_ || opcode.offset() > opcode_.offset()) return;
    if (position + sizeof value > opcode.length()) return;
    bytes_.Patch(opcode.offset() - start_ + position, value);
  }

  ByteWriter& tail() { return bytes_; }

  void Commit() {
    if (!opcode_) return;
    for (size_t i = 0; i < open_scopes_; ++i) bytes_.Write(kEnd);
    auto package = FormPackage::FromOpcodes(bytes_.bytes());
    if (!package) return;
    control_.condition_offset = start_ != opcode_.offset() ? FormPackage::kFirstOpcode : 0;
    control_.opcode_offset = FormPackage::kFirstOpcode + opcode_.offset() - start_;
    control_.package = *package;
  }

 private:
  ControlRecord& control_;
  Opcode opcode_;
  uint32_t start_ = 0;
  size_t open_scopes_ = 0;
  ByteWriter bytes_;
};

void PatchField(ControlRecord& control, Opcode opcode, size_t position, uint16_t value) {
  PrivateOpcodes opcodes(control);
  opcodes.Patch(opcode, position, value);
  opcodes.Commit();
}

}  // namespace

void CopyControlConditions(ControlRecord& control) { PrivateOpcodes(control).Commit(); }

void SetControlPrompt(ControlRecord& control, EFI_STRING_ID prompt) {
  control.prompt = prompt;
  PatchField(control, control.opcode(), offsetof(EFI_IFR_STATEMENT_HEADER, Prompt), prompt);
}

void SetControlHelp(ControlRecord& control, EFI_STRING_ID help) {
  control.help = help;
  PatchField(control, control.opcode(), offsetof(EFI_IFR_STATEMENT_HEADER, Help), help);
}

void SetControlOffset(ControlRecord& control, uint16_t offset) {
  if (!IsQuestion(control.opcode().code())) return;
  control.offset = offset;
  PatchField(control, control.opcode(), offsetof(EFI_IFR_QUESTION_HEADER, VarStoreInfo), offset);
}

void SetConditionValue(ControlRecord& control, uint16_t value) {
  const Opcode comparison = GetLeadingComparison(control.condition());
  PatchField(control, comparison, ComparedValuePosition(comparison), value);
}

void ReplaceOptions(ControlRecord& control, std::span<const Option> options,
                    std::optional<size_t> current) {
  constexpr uint8_t kLength = sizeof(EFI_IFR_ONE_OF_OPTION) + sizeof(uint16_t);
  PrivateOpcodes opcodes(control, PrivateOpcodes::Scope::Empty);
  for (size_t i = 0; i < options.size(); ++i) {
    // The low bits of the flags repeat the type.
    const uint8_t flags = EFI_IFR_TYPE_NUM_SIZE_16 | (i == current ? EFI_IFR_OPTION_DEFAULT : 0);
    const EFI_IFR_ONE_OF_OPTION option{
        {IfrOp::OneOfOption, kLength, 0}, options[i].text, flags, EFI_IFR_TYPE_NUM_SIZE_16};
    opcodes.tail().Write(option).U16(options[i].value);
  }
  opcodes.Commit();
}

}  // namespace engine
