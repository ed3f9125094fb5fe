#include "boot/launch/special_action.h"

#include "base/byte_reader.h"
#include "boot/flow/boot_flow_state.h"
#include "boot/launch/console.h"
#include "boot/launch/launch.h"
#include "boot/legacy/current_group.h"
#include "boot/links.h"
#include "boot/save/save.h"
#include "boot/security/drive_security.h"
#include "engine/browser/callbacks.h"
#include "engine/browser/driver_health.h"
#include "engine/model/form_set_database.h"
#include "engine/model/special_conditions.h"
#include "engine/state.h"
#include "engine/variables/question_value.h"
#include "engine/variables/variable_cache.h"
#include "generated/string_ids.h"
#include "textui/layout/geometry.h"
#include "textui/popups/message_services.h"
#include "textui/screen/screen.h"

namespace boot {
namespace {

using engine::ControlRecord;
using engine::ListRole;

// What takes the place of a launch that may not happen now.
std::optional<SpecialActionOutcome> InsteadOfLaunch(const ControlRecord& control) {
  if (engine::State().reset_required) {
    const auto page = engine::GetPageRecord(control.page);
    return {{.acted = true, .exit_with_reset = SaveAndReset(page ? page->get() : nullptr)}};
  }
  if (FlowState().stay_in_setup) return {{.acted = true}};
  return std::nullopt;
}

SpecialActionOutcome BootNow(const ControlRecord& control, uint16_t entry) {
  if (const auto instead = InsteadOfLaunch(control)) return *instead;
  BlankConsole();
  LaunchBootEntry(entry);
  textui::InitScreenGeometry();
  return {.acted = true, .exit = true};
}

SpecialActionOutcome LaunchFile(const ControlRecord& control,
                                const engine::ListVarstoreRecord& list) {
  if (const auto instead = InsteadOfLaunch(control)) return *instead;
  textui::SavedScreen screen = textui::SaveScreen();
  BlankConsole();
  const bool launched = (list.launches_firmware_file && !IsError(LaunchFirmwareFile(list.guid))) ||
                        (list.launches_paths && !IsError(LaunchFirstOfFiles(list.paths)));
  textui::InitScreenGeometry();
  if (!launched) {
    textui::RestoreScreen(std::move(screen));
    textui::RunMessageBoxModal({StringId::Warning, StringId::ShellNotLaunched}, BoxType::Ok);
  }
  return {.acted = true, .exit = launched};
}

SpecialActionOutcome ActByRole(ControlRecord& control, const engine::SpecialCondition& condition) {
  if (condition.list->role == ListRole::BootOptions) return BootNow(control, condition.value);
  if (condition.list->role == ListRole::ExitAction) {
    if (Links().front_end) Links().front_end->RunExitAction(static_cast<uint8_t>(condition.value));
    return {.acted = true};
  }
  ChooseListEntry(control, condition);
  return {};
}

}  // namespace

void ChooseListEntry(ControlRecord& control, const engine::SpecialCondition& condition) {
  const uint16_t value = condition.value;
  switch (condition.list->role) {
    case ListRole::FormList:
      engine::NotifyQuestionChanged(control.handle, value,
                                    reinterpret_cast<uintptr_t>(condition.list));
      break;
    case ListRole::LegacyGroups:
      SelectLegacyGroup(value);
      PublishLegacyGroupSize();
      break;
    case ListRole::Drives:
      SelectDrive(value);
      break;
    case ListRole::HealthDrivers:
      engine::RebuildDriverHealthList(value);
      break;
    case ListRole::HealthControllers:
      engine::RunDriverHealthAction(control, value);
      break;
    default:
      break;
  }
}

void SelectDrive(size_t index) {
  constexpr auto kVariable = engine::EngineVariable::DriveSecurity;
  auto status =
      ReadAt<HddSecurityStatus>(engine::GetCachedVariableCopy(kVariable).value_or(Bytes()));
  if (!status) return;
  ReadHddSecurityStatus(*status, index);
  engine::SetQuestionValue(kVariable, 0, BytesOf(*status));
}

SpecialActionOutcome HandleSpecialControlAction(ControlRecord& control) {
  const auto condition = engine::FindConditionVarstore(control);
  if (!condition || condition->value == engine::kNoConditionValue) return {};
  const engine::ListVarstoreRecord& list = *condition->list;
  if (list.acts_by_role) return ActByRole(control, *condition);
  if (list.launches_firmware_file || list.launches_paths) return LaunchFile(control, list);
  return {};
}

}  // namespace boot
