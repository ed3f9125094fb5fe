#include "frontend/actions/hot_keys.h"

#include <algorithm>

#include "frontend/actions/exit_actions.h"
#include "frontend/dashboard/boot_priority.h"
#include "frontend/dialogs/hot_key_help.h"
#include "frontend/fans/fan_page.h"
#include "frontend/favourites/favourites_page.h"
#include "frontend/links.h"
#include "frontend/pages/advanced_frame.h"
#include "frontend/pages/boot_menu_popup.h"
#include "frontend/pages/main_screens.h"
#include "frontend/tree/shown_page.h"
#include "platform/firmware/keyboard.h"
#include "uefi/simple_text_input.h"

namespace frontend {
namespace {

void OnPrintScreenKey() {
  if (Links().screen_capture) Links().screen_capture->OnPrintScreenKey();
}

void HotKeyEscape() {
  if (Is(ShownPage(), MainScreen::AdvancedFrame)) {
    ExitActionDiscardToFrontPage();
  } else {
    ShowMainPage();
  }
}

constexpr HotKey kHotKeys[] = {
    {SCAN_F3, HotKeyScope::AdvancedFrame, HotKeyMarklist},
    {SCAN_F7, HotKeyScope::BothModes, HotKeyToggleMode},
    {SCAN_F8, HotKeyScope::Dashboard, ShowBootMenuPopup},
    {SCAN_F12, HotKeyScope::EvenInPopups, OnPrintScreenKey},
    {SCAN_F6, HotKeyScope::BothModes, ShowCoolixPage},
    {SCAN_F10, HotKeyScope::BothModes, HotKeySaveReview},
    {SCAN_F2, HotKeyScope::AdvancedFrame, ExitActionLoadPreviousValues},
    {SCAN_F5, HotKeyScope::BothModes, ExitActionLoadOptimizedDefaults},
    {SCAN_F1, HotKeyScope::AdvancedFrame, HotKeyGeneralHelp},
    {SCAN_ESC, HotKeyScope::Anywhere, HotKeyEscape},
    {SCAN_F11, HotKeyScope::BothModes, ShowTuningWizard},
};

bool IsInScope(HotKeyScope scope) {
  const bool frame = Is(ShownPage(), MainScreen::AdvancedFrame);
  const bool dashboard = Is(ShownPage(), MainScreen::Dashboard);
  switch (scope) {
    case HotKeyScope::AdvancedFrame:
      return frame;
    case HotKeyScope::Dashboard:
      return dashboard;
    case HotKeyScope::BothModes:
      return frame || dashboard;
    case HotKeyScope::Anywhere:
    case HotKeyScope::EvenInPopups:
      break;
  }
  return true;
}

bool Matches(const HotKey& hot_key, const KeyRecord& key) {
  return platform::IsKey(key, hot_key.scan_code, CHAR_NULL, 0);
}

}  // namespace

void HotKey::Run() const {
  if (action != nullptr && IsInScope(scope)) action();
}

bool IsTableHotKey(const KeyRecord& key) {
  return std::any_of(std::begin(kHotKeys), std::end(kHotKeys),
                     [&](const HotKey& hot_key) { return Matches(hot_key, key); });
}

void DispatchHotKey(const KeyRecord& key) {
  for (const HotKey& hot_key : kHotKeys) {
    const bool muted = PopupActive() && hot_key.scope != HotKeyScope::EvenInPopups;
    if (Matches(hot_key, key) && !muted) hot_key.Run();
  }
}

void HotKeySaveReview() {
  ApplyBootPriority();
  RunExitAction(ExitAction::ReviewAndReset);
}

void ShowTuningWizard() {
  if (Links().tuning_wizard) Links().tuning_wizard->ShowTuningWizard();
}

}  // namespace frontend
