/*
 * Steps through the tuning presets and holds the choice as pending in the session until it is
 * applied or dropped. What is shown comes from the pending choice, then the working one, then
 * Normal. Choose stores a new choice before ShowTuningChoice updates the widgets, because they
 * take their look from the stored value.
 */
#include "frontend/dashboard/tuning_choice.h"

#include <optional>

#include "boot/hooks/board_status.h"
#include "frontend/dashboard/dashboard_layout.h"
#include "frontend/dashboard/dashboard_page.h"
#include "frontend/session/setup_session.h"
#include "frontend/system/processor.h"
#include "frontend/system/tuning.h"
#include "frontend/theme.h"
#include "frontend/tree/realisation.h"
#include "generated/image_ids.h"
#include "generated/string_ids.h"
#include "gui/widgets/toggle_switch.h"

namespace frontend {
namespace {

// By TuningChoice.
constexpr TuningLook kLooks[] = {
    {StringId::TuningPowerSaving, ImageId::TuningPowerSaving, ImageId::TuningKnobPowerSaving,
     theme::kGood},
    {StringId::TuningNormal, ImageId::TuningNormal, ImageId::TuningKnobNormal, theme::kAccent},
    {StringId::TuningOptimal, ImageId::TuningOptimal, ImageId::TuningKnobOptimal, theme::kDanger},
    {StringId::TuningCustomized, ImageId::TuningCustomized, ImageId::TuningKnobCustomized,
     theme::kHighlight},
};

struct PendingTuning {
  std::optional<TuningChoice> choice;
};

std::optional<TuningChoice>& Pending() { return InSession<PendingTuning>().choice; }

TuningChoice ShownChoice() {
  return Pending().value_or(ReadTuningChoice().value_or(TuningChoice::Normal));
}

// Some processors have no power-saving preset.
TuningChoice FirstPreset() {
  constexpr uint8_t kControllerWithoutPowerSaving = 3;
  const auto status = boot::ReadBoardStatusRegister();
  // If the register can't be read, the processor's family alone decides.
  const bool lacks_it = (status && status->memory_controller == kControllerWithoutPowerSaving) ||
                        IsCpuFamily17hModel08h();
  return lacks_it ? TuningChoice::Normal : TuningChoice::PowerSaving;
}

void Toggle(DashboardNode id, ImageId picture) {
  auto* toggle = DashboardWidget<gui::CToggleSwitch>(id);
  if (toggle == nullptr) return;
  toggle->SetKnobImage(Raw(picture));
  toggle->AnimateToggle();
}

void ShowTuningChoice() {
  Toggle(DashboardNode::TuningPicture, ShownTuningLook().picture);
  Toggle(DashboardNode::TuningKnob, ShownTuningLook().knob);
  auto* name = DashboardWidget<gui::CWidget>(DashboardNode::TuningName);
  if (name == nullptr) return;
  // The widget already exists, so its style is changed directly, for every state, and then the
  // text is refreshed.
  name->GetStyle().text.values.fill(ShownTuningLook().colour);
  name->RefreshAppearance();
  RefreshNow(DashboardPart(DashboardNode::TuningName));
}

void Choose(int choice) {
  Pending() = static_cast<TuningChoice>(choice);
  ShowTuningChoice();
}

}  // namespace

// The reference points into a constant table and stays valid after the choice changes.
const TuningLook& ShownTuningLook() { return kLooks[Raw(ShownChoice())]; }

gui::PropertyList TuningNameColours() {
  using gui::PropertyId;
  const platform::Colour colour = ShownTuningLook().colour;
  return {{PropertyId::TextColour, colour},
          {PropertyId::TextColourFocused, colour},
          {PropertyId::TextColourHover, colour},
          {PropertyId::TextColourHoverFocused, colour}};
}

void NextTuningChoice() {
  // Optimal and Customized both wrap to the first preset. From Normal (1) the next is Optimal (2).
  Choose(ShownChoice() < TuningChoice::Optimal ? Raw(ShownChoice()) + 1 : Raw(FirstPreset()));
}

void PreviousTuningChoice() {
  // Customized (3) steps back to Optimal (2). The first preset, or one below it, wraps to Optimal.
  Choose(ShownChoice() > FirstPreset() ? Raw(ShownChoice()) - 1 : Raw(TuningChoice::Optimal));
}

void ApplyPendingTuningChoice() {
  // The pending choice is emptied as it is taken, so a second call applies nothing.
  if (const auto choice = std::exchange(Pending(), std::nullopt)) ApplyTuningChoice(*choice);
}

void DropPendingTuningChoice() { Pending().reset(); }

}  // namespace frontend
