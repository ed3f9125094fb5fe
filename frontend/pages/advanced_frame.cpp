/*
 * Builds the screen of advanced mode and moves between it and the dashboard. AdvancedModeFrame()
 * makes the tree and keeps it in the session's FrameState, where AdvancedFrame() finds it. On the
 * way to the dashboard the focused node is noted, and ReturnToAdvancedFrame() gives the focus back
 * to it. The frame must therefore have been built before anything returns to it.
 */
#include "frontend/pages/advanced_frame.h"

#include "frontend/actions/hot_keys.h"
#include "frontend/bridge/engine_pages.h"
#include "frontend/bridge/page_records.h"
#include "frontend/bridge/refresh.h"
#include "frontend/dashboard/dashboard.h"
#include "frontend/dialogs/hot_key_help.h"
#include "frontend/fans/fan_page.h"
#include "frontend/favourites/favourites_page.h"
#include "frontend/pages/date_time_dialog.h"
#include "frontend/pages/main_screens.h"
#include "frontend/pages/monitor_panel.h"
#include "frontend/pages/shared_buttons.h"
#include "frontend/parts.h"
#include "frontend/review/review_page.h"
#include "frontend/session/setup_session.h"
#include "frontend/tree/shown_page.h"
#include "generated/image_ids.h"
#include "generated/string_ids.h"
#include "gui/widgets/page_container.h"

namespace frontend {
namespace {

constexpr int kLeft = theme::kPadding;
constexpr int kWidth = 1024 - 2 * kLeft;
constexpr int kToolsTop = theme::kTopBarHeight + 6;
constexpr int kSetupAreaTop = 102;
constexpr int kSetupAreaHeight = theme::kBottomBarTop - theme::kGap - kSetupAreaTop;
// The tabs have the 44 pixels above the page; a strip is 36 high, which leaves 8 between them.
constexpr int kPageTop = 44;
constexpr int kHelpTop = kPageTop + kPageHolderHeight + theme::kGap;
// The help card takes what height is left, so a taller page or a lower top makes it smaller.
constexpr int kHelpHeight = kSetupAreaHeight - kHelpTop;

struct FrameState {
  Ref<LayoutNode> root;
  // Weak, because the tree may drop the node while the dashboard is up; the focus passed on is
  // then null.
  WeakRef<LayoutNode> mode_switch_focus;
};

FrameState& Frame() { return InSession<FrameState>(); }

void OnPexoModeButton() {
  // Noted before ShowDashboard(), while the main page is still the frame.
  Frame().mode_switch_focus = MainPageFocus();
  ShowDashboard();
}

std::u16string TitleOf(engine::PageIndex index) {
  // Looked up anew at each call, so a page that is no longer found gives an empty title instead of
  // a dangling record.
  const Ref<engine::PageRecord> page = FindPageRecordByPageId(index);
  return page ? GetPageTitle(*page) : u"";
}

Layout BuildTabStrip() {
  Layout strip = TabStrip().Width(kWidth);
  for (const Ref<engine::PageRecord>& page : TopLevelPages()) {
    // The text captures the page's index and not its record, so the title is fetched whenever the
    // tab's text is read.
    strip.Add(EngineTab(page->index, Tab().Text([index = page->index] { return TitleOf(index); })));
  }
  return strip;
}

// The page comes before the tabs, so that the Tab key leads back into it.
Layout BuildSetupArea() {
  // The picture and the card lie exactly under the page holder and the help line. The help text
  // starts at 46, right of the icon, and is 780 - 58 = 722 wide, so it ends 12 short of the card's
  // edge.
  return Layout(LayoutType::SetupPageContainer)
      .Size(kWidth, kSetupAreaHeight)
      .Reporting()
      .Holding({
          Image()
              .At(0, kPageTop)
              .Size(kPageHolderWidth, kPageHolderHeight)
              .Picture(ImageId::PageBackground),
          Card().At(0, kHelpTop).Size(kPageHolderWidth, kHelpHeight),
          SmallIcon(ImageId::InformationIcon).At(14, kHelpTop + 10),
          EngineHelpLine()
              .Style(theme::kHelpText)
              .At(46, kHelpTop + 9)
              .Size(kPageHolderWidth - 58, kHelpHeight - 10),
          EnginePageHolder(kPageHolderWidth, kPageHolderHeight).At(0, kPageTop),
          BuildTabStrip(),
      });
}

Layout BuildToolBar() {
  return ButtonBar().Holding({
      LanguageButton(),
      WithTooltip(ToolButton(ImageId::StarIcon, StringId::MarklistButton, ShowMarklistPage),
                  StringId::MarklistHint),
      WithTooltip(ToolButton(ImageId::FanIcon, StringId::CoolixButton, ShowCoolixPage),
                  StringId::CoolixHint),
      WithTooltip(ToolButton(ImageId::WandIcon, StringId::TuningWizardButton, ShowTuningWizard),
                  StringId::TuningWizardHint),
      WithTooltip(ToolButton(ImageId::KeyboardIcon, StringId::HotKeysButton, HotKeyGeneralHelp),
                  StringId::HotKeysHint),
  });
}

// The Tab key goes round its parts in this order.
Layout BuildAdvancedFrameTree() {
  return Screen(MainScreen::AdvancedFrame)
      .Set({gui::PropertyId::NavigationMode, gui::NavigationMode::Row})
      .OnCancel(LeaveEnginePage)
      .OnTick(RefreshTimedControls)
      .Holding({
          BuildSetupArea().At(kLeft, kSetupAreaTop),
          BuildHardwareMonitorPanel(kSetupAreaHeight - kPageTop)
              .At(kLeft + kPageHolderWidth + theme::kGap, kSetupAreaTop + kPageTop),
          BottomBar({
              ToolButton(ImageId::HistoryIcon, StringId::LastModified, ShowLastModified),
              ToolButton(ImageId::DashboardIcon, StringId::PexoModeButton, OnPexoModeButton),
              FaqButton(),
          }),
          TopBar(StringId::AdvancedModeTitle, OpenDateTimeDialog),
          BuildToolBar().At(kLeft, kToolsTop).Width(kWidth),
      });
}

}  // namespace

void AdvancedModeFrame() { Frame().root = BuildAdvancedFrameTree(); }

LayoutNode* AdvancedFrame() { return Frame().root.get(); }

void ReturnToAdvancedFrame() {
  // The page and its focus are set first, since ShowMainPage() takes no page of its own.
  SetMainPage(AdvancedFrame(), Frame().mode_switch_focus.get());
  ShowMainPage();
}

void HotKeyToggleMode() {
  // Only the frame itself leads to the dashboard; whatever else is shown takes the other branch.
  if (Is(ShownPage(), MainScreen::AdvancedFrame)) {
    OnPexoModeButton();
  } else {
    LeaveDashboardToAdvanced();
  }
}

}  // namespace frontend
