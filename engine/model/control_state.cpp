#include "engine/model/control_state.h"

#include "engine/hii/strings.h"
#include "engine/ifr/expression.h"
#include "engine/ifr/fields.h"
#include "engine/ifr/storage_expression.h"
#include "engine/message_box.h"
#include "engine/model/access_level.h"
#include "engine/model/form_set_database.h"
#include "generated/string_ids.h"

namespace engine {
namespace {

// What an opcode does to the controls that it governs.
ControlState StateOf(const ControlRecord& control, Opcode condition) {
  ControlState when_met = ControlState::Normal;
  switch (condition.code()) {
    case IfrOp::SuppressIf:
    case IfrOp::DisableIf:
      when_met = ControlState::Suppressed;
      break;
    case IfrOp::GrayOutIf:
      when_met = ControlState::GreyedOut;
      break;
    case IfrOp::InconsistentIf:
      when_met = ControlState::Inconsistent;
      break;
    case IfrOp::NoSubmitIf:
      when_met = ControlState::NoSubmit;
      break;
    default:
      return ControlState::Normal;
  }
  const auto value = EvaluateExpression(control, condition);
  return value && value->IsTrue() ? when_met : ControlState::Normal;
}

// A suppressed check is off. The conditions around a question do not govern a check inside it.
ControlState StateOfCheck(const ControlRecord& check) {
  for (Opcode scope = check.condition().Parent(); scope && !IsQuestion(scope.code());
       scope = scope.Parent()) {
    if (StateOf(check, scope) == ControlState::Suppressed) return ControlState::Suppressed;
  }
  return StateOf(check, check.condition());
}

ControlState StateByAccess(AccessRule rule) {
  if (GetAccessLevel() != AccessLevel::User) return ControlState::Normal;
  if (rule == AccessRule::GreyForUser) return ControlState::GreyedOut;
  return rule == AccessRule::HiddenFromUser ? ControlState::Suppressed : ControlState::Normal;
}

void RunStorageExpressions(const ControlRecord& control) {
  for (const Opcode opcode : control.opcode().Descendants()) {
    if (opcode.code() == IfrOp::Read) {
      const ExprValue value = EvaluateStorageExpression(opcode, control);
      if (value.type != ExprValue::Type::Undefined) {
        SetQuestionValueById(control.question_id, control.page, value);
      }
    } else if (opcode.code() == IfrOp::Write) {
      EvaluateStorageExpression(opcode, control);
    } else if (opcode.code() == IfrOp::Default && opcode.Next().code() == IfrOp::Value) {
      EvaluateStorageExpression(opcode.Next(), control);
    }
  }
}

bool ShowFailedCheck(const PageRecord& page, ControlType type, ControlState failed,
                     StringId title) {
  if (!page.InUse()) return false;
  for (const ControlRecord& control : page.controls) {
    if (control.type != type || GetControlState(control) != failed) continue;
    const EFI_STRING_ID error = control.condition().As<EFI_IFR_CHECK>().Error;
    if (ShowPostMessageBox(GetEngineString(title),
                           GetHiiString(control.handle, error).value_or(u""))) {
      return true;
    }
  }
  return false;
}

}  // namespace

ControlState GetControlState(const ControlRecord& control) {
  if (control.flags.storage_expressions) RunStorageExpressions(control);
  if (control.flags.access != AccessRule::None) return StateByAccess(control.flags.access);
  if (control.IsCheck()) return StateOfCheck(control);
  return EvaluateConditionAt(control, control.condition(), control.opcode());
}

ControlState EvaluateConditionAt(const ControlRecord& control, Opcode condition, Opcode opcode) {
  ControlState result = ControlState::Normal;
  if (!condition) return result;
  for (Opcode scope = opcode.Parent(); scope.offset() >= condition.offset();
       scope = scope.Parent()) {
    const ControlState state = StateOf(control, scope);
    if (state == ControlState::Suppressed) return state;
    if (state == ControlState::GreyedOut) result = state;
  }
  return result;
}

bool ShowInconsistencyError(const PageRecord& page) {
  return ShowFailedCheck(page, ControlType::InconsistencyCheck, ControlState::Inconsistent,
                         StringId::InconsistencyError);
}

bool ShowSubmitError() {
  for (const auto& page : AllPages()) {
    if (ShowFailedCheck(*page, ControlType::NoSubmitCheck, ControlState::NoSubmit,
                        StringId::SubmitError)) {
      return true;
    }
  }
  return false;
}

}  // namespace engine
