#include "engine/ifr/conditions.h"

namespace engine {

bool IsCondition(IfrOp code) {
  return code == IfrOp::SuppressIf || code == IfrOp::GrayOutIf || code == IfrOp::DisableIf;
}

bool IsCheck(IfrOp code) { return code == IfrOp::InconsistentIf || code == IfrOp::NoSubmitIf; }

Opcode GetLeadingComparison(Opcode condition) {
  if (condition.code() != IfrOp::SuppressIf && condition.code() != IfrOp::GrayOutIf) return {};
  Opcode first = condition.Next();
  if (first.code() == IfrOp::Not) first = first.Next();
  return first.code() == IfrOp::EqIdVal || first.code() == IfrOp::EqIdValList ? first : Opcode();
}

size_t ComparedValuePosition(Opcode comparison) {
  return comparison.code() == IfrOp::EqIdVal ? offsetof(EFI_IFR_EQ_ID_VAL, Value)
                                             : sizeof(EFI_IFR_EQ_ID_VAL_LIST);
}

uint16_t GetSuppressCompareValue(Opcode condition, Opcode position) {
  if (condition.code() != IfrOp::SuppressIf) return kNoCompareValue;
  Opcode innermost = position.Parent();
  while (innermost && innermost.code() != IfrOp::SuppressIf) innermost = innermost.Parent();
  if (innermost.offset() < condition.offset()) return kNoCompareValue;

  // Anywhere in its scope: in forms it stands at the front of the expression, so the walk is short.
  const Opcode comparison = innermost.Find(IfrOp::EqIdVal);
  return comparison ? comparison.As<EFI_IFR_EQ_ID_VAL>().Value : kNoCompareValue;
}

}  // namespace engine
