#include "engine/variables/kept_from_user.h"

#include "engine/model/access_level.h"
#include "engine/model/control_state.h"
#include "engine/model/control_value.h"
#include "engine/model/form_set_database.h"
#include "engine/variables/variable_cache.h"

namespace engine {
namespace {

bool IsWholeList(EngineVariable variable) {
  return variable == EngineVariable::BootOrder || variable == EngineVariable::DriverOrder ||
         variable == EngineVariable::LegacyDevOrder;
}

bool IsLocked(const ControlRecord& control) {
  const ControlState state = GetControlState(control);
  return state == ControlState::GreyedOut || state == ControlState::Suppressed;
}

}  // namespace

KeptFromUser::KeptFromUser() {
  VariableCache* working = WorkingCache();
  if (GetAccessLevel() != AccessLevel::User || working == nullptr) return;
  for (const auto& page : AllPages()) {
    if (!page->InUse()) continue;
    for (const ControlRecord& control : page->controls) {
      if (!control.opcode() || !control.HasStorage() || !IsLocked(control)) continue;
      const ByteSpan stored = working->Get(control.variable);
      if (IsWholeList(control.variable)) {
        kept_.push_back({control.variable, 0, Copy(stored), true});
        continue;
      }
      const size_t offset = GetQuestionVarOffset(control);
      const size_t width = GetStorageWidth(control);
      if (width == 0 || offset + width > stored.size()) continue;
      kept_.push_back({control.variable, offset, Copy(stored.subspan(offset, width)), false});
    }
  }
}

KeptFromUser::~KeptFromUser() {
  VariableCache* working = WorkingCache();
  if (working == nullptr) return;
  for (const Kept& kept : kept_) {
    if (kept.whole) {
      (*working)[kept.variable] = kept.bytes;
    } else {
      static_cast<void>(WriteCacheBytes(*working, kept.variable, kept.offset, kept.bytes));
    }
  }
}

}  // namespace engine
