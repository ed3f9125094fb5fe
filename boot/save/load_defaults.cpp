#include "boot/save/load_defaults.h"

#include <algorithm>

#include "base/owners.h"
#include "boot/legacy/current_group.h"
#include "boot/legacy/legacy_order.h"
#include "boot/save/confirm.h"
#include "engine/browser/callbacks.h"
#include "engine/browser/form_set_opening.h"
#include "engine/hooks/hooks.h"
#include "engine/links.h"
#include "engine/model/control_value.h"
#include "engine/model/form_set_database.h"
#include "engine/state.h"
#include "engine/variables/kept_from_user.h"
#include "engine/variables/variable_cache.h"
#include "platform/firmware/signals.h"
#include "protocols/boot_stages.h"

namespace boot {
namespace {

using engine::EngineVariable;

// These are no settings, or not the kind that a user expects defaults to touch.
constexpr EngineVariable kNeverLoaded[] = {
    EngineVariable::PlatformLang,      EngineVariable::UserDefaults,
    EngineVariable::DriveSecurity,     EngineVariable::DeleteBootOption,
    EngineVariable::AddBootOption,     EngineVariable::LegacyGroup,
    EngineVariable::LegacyDeviceCount, EngineVariable::AddDriverOption,
    EngineVariable::DeleteDriverOption};

bool DriverLoadsDefault(const engine::ControlRecord& control) {
  return control.flags.callback &&
         engine::RunQuestionCallback(control, control.question_id,
                                     engine::CallbackMode::StandardDefault) != EFI_UNSUPPORTED;
}

void CopyDefault(const engine::ControlRecord& control, ByteSpan value,
                 engine::VariableCache& working) {
  const EngineVariable variable = control.variable;
  const size_t offset = engine::GetQuestionVarOffset(control);
  const size_t width = engine::GetStorageWidth(control);
  if (width == 0 || offset + width > value.size()) return;
  if (std::count(std::begin(kNeverLoaded), std::end(kNeverLoaded), variable) != 0) return;

  if (variable == EngineVariable::BootOrder || variable == EngineVariable::DriverOrder) {
    working[variable] = Copy(value);
  } else if (variable == EngineVariable::LegacyDevOrder) {
    MergeDefaultLegacyDevOrder(working[variable], value);
  } else {
    engine::WriteCacheBytes(working, variable, offset, value.subspan(offset, width));
  }
}

void LoadQuestionDefault(const engine::ControlRecord& control,
                         const engine::VariableCache& defaults) {
  if (!control.opcode() || DriverLoadsDefault(control) || control.flags.default_from_expression) {
    return;
  }
  engine::VariableCache* working = engine::WorkingCache();
  if (working != nullptr && control.HasStorage()) {
    CopyDefault(control, defaults.Get(control.variable), *working);
  }
}

void LoadAllDefaults(const engine::VariableCache& defaults) {
  // Drivers hear that their forms open before they are asked for defaults.
  engine::OpenAllFormSets();
  const ScopedValue loading(engine::State().loading_defaults, true);
  const engine::KeptFromUser kept;
  for (const auto& page : engine::AllPages()) {
    if (!page->InUse()) continue;
    for (const engine::ControlRecord& control : page->controls) {
      LoadQuestionDefault(control, defaults);
    }
  }
  platform::SignalStageGuid(kDefaultsLoadedStage);
}

}  // namespace

void LoadSetupDefaults(const engine::VariableCache& defaults, const PromptDescriptor* prompt) {
  if (!Confirmed(prompt)) return;
  LoadAllDefaults(defaults);
  PublishLegacyGroupSize();
  engine::State().reset_required = true;
  engine::CallHooks(engine::HOOK_AFTER_LOAD_DEFAULTS);
  engine::RequestTextRedraw();
}

}  // namespace boot
