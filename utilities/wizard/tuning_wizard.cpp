/*
 * Drives the wizard's page and its overclocking tab. The page is built once a session and kept in
 * WizardState along with the choices; moving between panels changes that state, refreshes the page
 * and sets the focus. Next on the cooler panel estimates the gains with the choices put into the
 * working copy for a moment, while finishing leaves them there, applies them, saves and exits. The
 * RAID tab's buttons go to raid_wizard.cpp, which comes back here for refresh and focus.
 */
#include "utilities/wizard/tuning_wizard.h"

#include "boot/hooks/working_copy.h"
#include "engine/hii/strings.h"
#include "engine/state.h"
#include "frontend/actions/exit_actions.h"
#include "frontend/dialogs/confirm_dialog.h"
#include "frontend/session/setup_session.h"
#include "frontend/system/system_info.h"
#include "frontend/tree/realisation.h"
#include "frontend/tree/shown_page.h"
#include "generated/image_ids.h"
#include "generated/string_ids.h"
#include "gui/core/application.h"
#include "gui/widgets/animated_image.h"
#include "platform/text/format.h"
#include "protocols/setup_variable.h"
#include "utilities/wizard/raid_wizard.h"
#include "utilities/wizard/wizard_layout.h"

namespace utilities {
namespace {

using namespace frontend;
using engine::GetEngineString;

// The introduction's spinner turns this many steps before the texts show.
constexpr uint64_t kIntroCycles = 30;

std::u16string SystemTextOr(SystemText text) {
  return GetSystemText(text).value_or(GetEngineString(StringId::MonitorNoReading));
}

void ReadWizardSystemInfo() {
  WizardState& wizard = Wizard();
  // processor_text doubles as the mark that both texts were read, so the readings are taken once a
  // session and stay the same when the wizard opens again.
  if (wizard.processor_text) return;
  wizard.processor_text = platform::WideSPrint(
      GetEngineString(StringId::WizardProcessorFormat),
      SystemTextOr(SystemText::ProcessorFrequency), SystemTextOr(SystemText::Ratio),
      SystemTextOr(SystemText::BaseClock), SystemTextOr(SystemText::ProcessorTemperature));
  wizard.memory_text = platform::WideSPrint(GetEngineString(StringId::WizardMemoryFormat),
                                            SystemTextOr(SystemText::MemorySizeAndFrequency));
}

LayoutNode* WizardPart(WizardNode node) {
  const auto& page = Wizard().page;
  return page ? page->FindNodeById(node) : nullptr;
}

void ShowOcPanel(OcPanel panel, WizardNode focus) {
  Wizard().oc_panel = panel;
  FocusWizardNode(focus);
}

// The gain that the tuning driver expects of the choices, with the working copy as it was.
void EstimateGains() {
  SetupVariable* setup = boot::FindWorkingCopy<SetupVariable>();
  if (setup == nullptr) return;
  WizardState& wizard = Wizard();
  // EstimateGain takes only the item, so the choices go through the working copy. Both old values
  // must be put back on every path from here on, or a mere estimate would be left among the
  // settings. Without the tuning driver the earlier gain texts stay.
  const uint8_t kept_scenario = std::exchange(setup->tuning_scenario, Raw(wizard.scenario));
  const uint8_t kept_cooler = std::exchange(setup->tuning_cooler, Raw(wizard.cooler));
  if (const auto* tuning = Locate<OC_TUNING_PROTOCOL>()) {
    const std::u16string format = GetEngineString(StringId::GainFormat);
    wizard.processor_gain =
        platform::WideSPrint(format, tuning->EstimateGain(OC_TUNING_PROTOCOL::Item::Processor));
    wizard.memory_gain =
        platform::WideSPrint(format, tuning->EstimateGain(OC_TUNING_PROTOCOL::Item::Memory));
  }
  setup->tuning_scenario = kept_scenario;
  setup->tuning_cooler = kept_cooler;
}

void FinishTuning() {
  if (ShowMessageBoxByIds(StringId::Notice, StringId::TuningNotice, BoxType::YesNo) != kChoiceOk) {
    return;
  }
  SetupVariable* setup = boot::FindWorkingCopy<SetupVariable>();
  if (setup == nullptr) return;
  setup->tuning_scenario = Raw(Wizard().scenario);
  setup->tuning_cooler = Raw(Wizard().cooler);
  const auto* tuning = Locate<OC_TUNING_PROTOCOL>();
  if (tuning == nullptr) return;
  tuning->ApplyTuning();
  // Only a whole save leads to the reset and the exit; after any other outcome setup goes on.
  if (SaveForExit() != boot::SaveOutcome::Whole) return;
  engine::State().reset_required = true;
  gui::GetGuiApplication().SetExitFlag();
}

void OnIntroAnimationCycle(uint64_t count) {
  WizardState& wizard = Wizard();
  // The count has to be exactly 30, and intro_done shuts out a repeat. Once it is set, the refresh
  // below swaps the spinner for the texts.
  if (count != kIntroCycles || wizard.intro_done) return;
  wizard.intro_done = true;
  if (auto* spinner = WizardPart(WizardNode::IntroAnimation)) {
    if (auto* image = spinner->WidgetAs<gui::CAnimatedImage>()) image->SetRunning(false);
  }
  RefreshWizard();
}

void OpenWizard(WizardTab tab) {
  ReadWizardSystemInfo();
  WizardState& wizard = Wizard();
  if (!wizard.page) {
    // Done only with the first build, so gains that were estimated earlier survive a reopening.
    wizard.processor_gain = GetEngineString(StringId::InitialProcessorGain);
    wizard.memory_gain = GetEngineString(StringId::InitialMemoryGain);
    wizard.page = BuildTuningWizardPage();
  }
  RefreshPageValues(*wizard.page);
  ShowPage(*wizard.page);
  SelectWizardTab(tab);
}

}  // namespace

WizardState& Wizard() { return InSession<WizardState>(); }

RaidRequestContext RequestContext(uint8_t confirmed_ports) {
  return {.mode = Wizard().port_mode,
          .volume_page_open = Wizard().volume_page_open,
          .confirmed_ports = confirmed_ports};
}

void ShowTuningWizard() { OpenWizard(Wizard().start_tab); }

void ResumeRaidWizard() {
  Wizard().start_tab = WizardTab::Raid;
  OpenWizard(WizardTab::Raid);
}

void SelectWizardTab(WizardTab tab) {
  Wizard().tab = tab;
  if (tab == WizardTab::Raid) return OpenRaidTab();
  ShowOcPanel(OcPanel::Introduction, WizardNode::IntroNext);
  StartIntroAnimation();
}

void StartIntroAnimation() {
  WizardState& wizard = Wizard();
  if (wizard.intro_started) return;
  auto* spinner = WizardPart(WizardNode::IntroAnimation);
  auto* image = spinner != nullptr ? spinner->WidgetAs<gui::CAnimatedImage>() : nullptr;
  // Leaving before intro_started is set keeps the texts visible, because the layout hides them
  // only between start and done. A spinner that can't run therefore hides nothing.
  if (image == nullptr) return;
  wizard.intro_started = true;
  image->SetSpinnerImage(Raw(ImageId::Spinner));
  image->SetCycleCallback(OnIntroAnimationCycle);
  image->SetRunning(true);
  RefreshWizard();
}

void OnOcWizardButton(WizardNode button) {
  WizardState& wizard = Wizard();
  using enum WizardNode;
  switch (button) {
    case IntroNext:
      return ShowOcPanel(OcPanel::Scenario, DailyComputing);
    case ScenarioNext:
    case ResultsBack:
      return ShowOcPanel(OcPanel::Cooler, BoxCooler);
    case CoolerBack:
      return ShowOcPanel(OcPanel::Scenario, DailyComputing);
    case CoolerNext:
      // Must come before the panel is shown, since showing it is what refreshes the gain texts.
      EstimateGains();
      return ShowOcPanel(OcPanel::Results, ResultsFinish);
    case DailyComputing:
    case Gaming:
      wizard.scenario = button == Gaming ? TuningScenario::Gaming : TuningScenario::DailyComputing;
      return RefreshWizard();
    case ResultsFinish:
      return FinishTuning();
    case IntroCancel:
    case ScenarioCancel:
    case CoolerCancel:
    case ResultsCancel:
      return BackToMainPage();
    default:
      break;
  }
  // The subtraction is unsigned, so one comparison checks both ends: the id just below BoxCooler
  // wraps to 4294967295 and is ignored, while BoxCooler + 1 gives 1. This needs the cooler ids in
  // a row, in the order of TuningCooler.
  const uint32_t cooler = Raw(button) - Raw(BoxCooler);
  if (cooler <= Raw(TuningCooler::NotSure)) {
    wizard.cooler = static_cast<TuningCooler>(cooler);
    RefreshWizard();
  }
}

void BackToMainPage() { ShowMainPage(); }

void RefreshWizard() { RefreshNow(Wizard().page.get()); }

void FocusWizardNode(WizardNode node) {
  WizardState& wizard = Wizard();
  if (!wizard.page) return;
  // The refresh goes first because the node may lie on a panel that was hidden until the state
  // changed.
  RefreshNow(wizard.page.get());
  ShowPage(*wizard.page, wizard.page->FindNodeById(node));
}

}  // namespace utilities
