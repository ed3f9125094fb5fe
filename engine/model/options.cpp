#include "engine/model/options.h"

#include <bit>

#include "engine/ifr/fields.h"
#include "engine/model/control_state.h"
#include "engine/state.h"
#include "generated/string_ids.h"

namespace engine {
namespace {

std::vector<Opcode> ShownOptions(const ControlRecord& control) {
  std::vector<Opcode> shown;
  for (const Opcode child : control.opcode().Children()) {
    if (child.code() == IfrOp::OneOfOption) shown.push_back(child);
    for (const Opcode inner : child.Descendants()) {
      if (inner.code() == IfrOp::OneOfOption &&
          EvaluateConditionAt(control, child, inner) != ControlState::Suppressed) {
        shown.push_back(inner);
      }
    }
  }
  return shown;
}

}  // namespace

OptionList GetOptionList(const ControlRecord& control) {
  if (control.opcode().code() == IfrOp::Checkbox) {
    return {State().hii_handle, {{Raw(StringId::Disabled), 0}, {Raw(StringId::Enabled), 1}}};
  }
  return {control.handle, CollectOneOfOptions(control)};
}

std::vector<Option> CollectOneOfOptions(const ControlRecord& control) {
  std::vector<Option> options;
  for (const Opcode option : ShownOptions(control)) {
    options.push_back({option.As<EFI_IFR_ONE_OF_OPTION>().Option,
                       option.Number(sizeof(EFI_IFR_ONE_OF_OPTION), GetOptionValueWidth(option))});
  }
  return options;
}

std::optional<OptionValueType> GetOneOfValueType(const ControlRecord& control) {
  const std::vector<Opcode> shown = ShownOptions(control);
  if (shown.empty()) return std::nullopt;
  const size_t size = GetOptionValueWidth(shown.front());
  return OptionValueType{static_cast<uint8_t>(std::countr_zero(size)), size};
}

}  // namespace engine
