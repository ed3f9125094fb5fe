#include "textui/layout/hot_clicks.h"

#include "engine/hooks/hooks.h"
#include "engine/state.h"
#include "engine/variables/variable_cache.h"
#include "generated/string_ids.h"
#include "textui/input/input_action.h"
#include "textui/links.h"
#include "textui/popups/message_services.h"

namespace textui {
namespace {

// Lines of StringId::NavigationLegend.
enum class LegendLine : size_t { Help = 4, PreviousValues, Defaults, SaveAndExit, Back };

constexpr PromptDescriptor kGeneralHelp{StringId::GeneralHelp, StringId::GeneralHelpText};
constexpr PromptDescriptor kLoadDefaults{StringId::LoadOptimizedDefaults,
                                         StringId::LoadOptimizedDefaultsQuestion};
constexpr PromptDescriptor kSaveAndExit{StringId::SaveAndExit, StringId::SaveAndExitQuestion};

void LoadSetupDefaults(const engine::VariableCache& defaults, const PromptDescriptor* prompt) {
  Host().LoadSetupDefaults(defaults, prompt);
}

void SaveAndExit(BrowserCommands& browser) {
  const bool saved = browser.SaveSetupValues(kSaveAndExit);
  if (saved) engine::State().values_saved = true;
  browser.SetExitResult(saved);
}

}  // namespace

void OnControlsAreaClick(BrowserCommands& browser, const PointerEvent& event) {
  if (event.kind != PointerEventKind::RightClick) return;
  browser.SetExitResult(browser.ConfirmReloadSetupValues());
}

void OnLegendClick(BrowserCommands& browser, const PointerEvent& event, size_t legend_top) {
  const EngineAction code = InputAction{.kind = ActionKind::Pointer, .pointer = event}.Code();
  if (code != EngineAction::PointerClick && code != EngineAction::Enter) return;

  const auto line = static_cast<LegendLine>(event.y - legend_top);
  if (line < LegendLine::SaveAndExit && !browser.HasOpenPage()) return;
  switch (line) {
    case LegendLine::Help:
      RunMessageBoxModal(kGeneralHelp, Justified(BoxType::Ok, Justification::Left));
      break;
    case LegendLine::PreviousValues:
      browser.ReloadSetupValues();
      break;
    case LegendLine::Defaults:
      engine::CallHooksWithArgs(engine::HOOK_LOAD_DEFAULTS, LoadSetupDefaults,
                                engine::StandardDefaults(), &kLoadDefaults);
      break;
    case LegendLine::SaveAndExit:
      SaveAndExit(browser);
      break;
    case LegendLine::Back:
      browser.GoToParentPage();
      break;
  }
}

}  // namespace textui
