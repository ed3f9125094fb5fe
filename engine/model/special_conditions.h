#pragma once

#include <optional>

#include "engine/blob/list_varstore.h"
#include "engine/model/control_record.h"

// Forms mark list templates and special actions by wrapping them in a condition that compares a
// variable of the BlobVarstoreList with a constant.

namespace engine {

// The constant of a control that stands for one row for each entry of its list.
inline constexpr uint16_t kListTemplateValue = 0xFFFF;
inline constexpr uint16_t kNoConditionValue = 0xFFFE;

// The variable of the question that the control's outermost condition compares with a constant;
// Setup when there is none.
EngineVariable FindConditionVariable(const ControlRecord& control);

struct SpecialCondition {
  EngineVariable variable;
  const ListVarstoreRecord* list;  // Never null; lives as long as the driver.
  uint16_t value;
};

// The control's outermost condition, when it tests a variable of the BlobVarstoreList.
std::optional<SpecialCondition> FindConditionVarstore(const ControlRecord& control);

// The value of FindConditionVarstore, or kNoConditionValue.
uint16_t GetConditionValue(const ControlRecord& control);

}  // namespace engine
