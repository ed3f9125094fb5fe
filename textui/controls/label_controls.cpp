#include "textui/controls/label_controls.h"

#include "engine/browser/callbacks.h"
#include "engine/ifr/conditions.h"
#include "engine/state.h"
#include "engine/storage/question_storage.h"
#include "engine/variables/page_defaults.h"
#include "textui/input/input_action.h"
#include "textui/text/measure.h"

namespace textui {

EFI_STATUS LabelControl::Draw() {
  const Look look = TRY(CurrentLook());
  DrawBlock(rect_.left, rect_.width, Prompt(), look.value);
  return look.status;
}

EFI_STATUS LabelControl::HandleAction(InputAction& action) {
  return CodeOf(action) == EngineAction::Enter ? Activate() : EFI_UNSUPPORTED;
}

Result<size_t> LabelControl::GetHeight(const FrameLayout* frame) {
  return CountLines(Prompt(), frame != nullptr
                                  ? SaturatingSub(frame->rect.width, kControlMargin + 2)
                                  : rect_.width);
}

EFI_STATUS ResetButtonControl::Activate() {
  if (record_.opcode().code() != IfrOp::ResetButton) return EFI_UNSUPPORTED;
  return engine::LoadPageDefaults(record_, record_.opcode().As<EFI_IFR_RESET_BUTTON>().DefaultId);
}

EFI_STATUS ActionControl::HandleAction(InputAction& action) {
  if (action.kind != ActionKind::Timer) return LabelControl::HandleAction(action);
  if (!CountDownToRefresh()) return EFI_UNSUPPORTED;
  const bool driver_writes_prompt =
      engine::GetSuppressCompareValue(record_.condition(), record_.opcode()) ==
      engine::kPromptDrivenValue;
  if (!driver_writes_prompt || !record_.flags.callback) return EFI_SUCCESS;
  return engine::RunPromptCallback(record_, record_.question_id);
}

EFI_STATUS ActionControl::Activate() {
  if (record_.flags.reset_required) engine::State().reset_required = true;
  engine::RouteActionConfig(record_);
  engine::SnapshotQuestionValue(nullptr);
  RunChangeCallback();
  return EFI_SUCCESS;
}

}  // namespace textui
