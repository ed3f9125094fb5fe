#include "engine/model/special_conditions.h"

#include "engine/blob/setup_data_blob.h"
#include "engine/ifr/conditions.h"
#include "engine/model/form_set_database.h"

namespace engine {

EngineVariable FindConditionVariable(const ControlRecord& control) {
  const Opcode comparison = GetLeadingComparison(control.condition());
  if (!comparison) return EngineVariable::Setup;
  const auto question = FindQuestion(control.page, comparison.As<EFI_IFR_EQ_ID_VAL>().QuestionId);
  return question ? (*question)->variable : EngineVariable::Setup;
}

std::optional<SpecialCondition> FindConditionVarstore(const ControlRecord& control) {
  const Opcode comparison = GetLeadingComparison(control.condition());
  if (!comparison || !control.opcode()) return std::nullopt;
  const EngineVariable variable = FindConditionVariable(control);
  const VariableRecord* record = GetVariableRecord(variable);
  if (record == nullptr) return std::nullopt;
  for (const ListVarstoreRecord& list : Blob().list_varstores) {
    if (list.guid != record->guid) continue;
    return SpecialCondition{variable, &list,
                            comparison.As<uint16_t>(ComparedValuePosition(comparison))};
  }
  return std::nullopt;
}

uint16_t GetConditionValue(const ControlRecord& control) {
  const auto condition = FindConditionVarstore(control);
  return condition ? condition->value : kNoConditionValue;
}

}  // namespace engine
