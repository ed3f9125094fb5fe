#include "engine/variables/page_defaults.h"

#include "engine/ifr/expression.h"
#include "engine/model/control_value.h"
#include "engine/model/form_set_database.h"
#include "engine/variables/question_value.h"
#include "engine/variables/variable_cache.h"

namespace engine {
namespace {

// Loading this default store also renews the computed defaults in StandardDefaults().
constexpr uint16_t kRenewingDefaultStore = 1;

EFI_STATUS LoadDefaultOf(const ControlRecord& control, uint16_t default_store) {
  for (const DefaultEntry& entry : control.defaults) {
    if (entry.store_id != default_store || control.flags.default_from_expression) continue;
    const Bytes value = GetDefaultValue(control, entry);
    if (!value.empty()) TRY(SetQuestionValue(control.variable, control.offset, value));
  }
  if (!control.flags.default_from_expression) return EFI_SUCCESS;

  const Bytes value = TRY(EvaluateDefaultExpression(control));
  if (value.empty()) return EFI_SUCCESS;
  TRY(SetQuestionValue(control.variable, control.offset, value));
  if (default_store != kRenewingDefaultStore) return EFI_SUCCESS;
  return WriteCacheBytes(StandardDefaults(), control.variable, control.offset, value);
}

}  // namespace

EFI_STATUS LoadPageDefaults(const ControlRecord& control, uint16_t default_store) {
  const Ref<PageRecord> page = TRY(GetPageRecord(control.page));
  if (!page->InUse()) return EFI_UNSUPPORTED;
  EFI_STATUS result = EFI_SUCCESS;
  for (const ControlRecord& question : page->controls) {
    if (!question.HasStorage()) continue;
    const EFI_STATUS status = LoadDefaultOf(question, default_store);
    if (!IsError(result)) result = status;
  }
  return result;
}

Result<Bytes> EvaluateDefaultExpression(const ControlRecord& control) {
  const Opcode expression = control.opcode().Find(IfrOp::Default).Find(IfrOp::Value);
  return TRY(EvaluateExpression(control, expression)).ToBytes(GetControlValueSize(control));
}

}  // namespace engine
