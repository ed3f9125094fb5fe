#include "frontend/system/tuning.h"

#include <algorithm>
#include <optional>

#include "boot/hooks/working_copy.h"
#include "engine/state.h"
#include "frontend/session/setup_session.h"
#include "protocols/oc_settings_variable.h"

namespace frontend {
namespace {

using boot::FindWorkingCopy;

struct Switches {
  uint8_t performance_boost;
  uint8_t power_saving;

  friend bool operator==(const Switches&, const Switches&) = default;
};

struct SeenSwitches {
  std::optional<Switches> last;
};

std::optional<Switches> PresentSwitches() {
  const auto* settings = FindWorkingCopy<OcSettingsVariable>();
  if (settings == nullptr) return std::nullopt;
  return Switches{settings->performance_boost, settings->power_saving};
}

}  // namespace

Result<TuningChoice> ReadTuningChoice() {
  const auto* setup = FindWorkingCopy<SetupVariable>();
  if (setup == nullptr) return Error(EFI_NOT_FOUND);
  return TuningChoice{std::min(setup->tuning_choice, TuningChoice::Customized)};
}

EFI_STATUS ApplyTuningChoice(TuningChoice choice) {
  auto* setup = FindWorkingCopy<SetupVariable>();
  if (setup == nullptr) return EFI_NOT_FOUND;
  if (setup->tuning_choice == choice) return EFI_SUCCESS;
  setup->tuning_choice = choice;
  ApplyTuningToOcSettings();
  engine::State().value_changed = true;
  return EFI_SUCCESS;
}

void ApplyTuningToOcSettings() {
  const TuningChoice choice = ReadTuningChoice().value_or(TuningChoice::Customized);
  auto* settings = FindWorkingCopy<OcSettingsVariable>();
  if (settings == nullptr || choice == TuningChoice::Customized) return;
  settings->performance_boost = choice == TuningChoice::Optimal ? 1 : 0;
  settings->power_saving = choice == TuningChoice::PowerSaving ? 1 : 0;
  RememberOcSettings();
}

void SyncTuningWithOcSettings() {
  if (!InSession<SeenSwitches>().last) RememberOcSettings();
  auto* setup = FindWorkingCopy<SetupVariable>();
  if (setup != nullptr && InSession<SeenSwitches>().last != PresentSwitches()) {
    setup->tuning_choice = TuningChoice::Customized;
  }
}

void RememberOcSettings() { InSession<SeenSwitches>().last = PresentSwitches(); }

}  // namespace frontend
