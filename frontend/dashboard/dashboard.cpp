/*
 * Carries the dashboard from building to leaving, with its root node kept in the session's data.
 * ShowDashboard takes the readings, rebuilds the choices column and makes the page the main one
 * before it touches any widget. Choices stay pending in their own modules until
 * ApplyDashboardChoices or ResetDashboardChoices settles them. The focus is stored whenever
 * control may pass to another page, so that the main page can return with it.
 */
#include "frontend/dashboard/dashboard.h"

#include "frontend/dashboard/boot_priority.h"
#include "frontend/dashboard/dashboard_layout.h"
#include "frontend/dashboard/dashboard_page.h"
#include "frontend/dashboard/readings.h"
#include "frontend/dashboard/tuning_choice.h"
#include "frontend/fans/chart_points.h"
#include "frontend/fans/fan_tables.h"
#include "frontend/pages/advanced_frame.h"
#include "frontend/session/setup_session.h"
#include "frontend/system/tuning.h"
#include "frontend/tree/realisation.h"
#include "frontend/tree/shown_page.h"
#include "gui/core/front_end.h"
#include "gui/input/focus_chain.h"
#include "gui/widgets/graph_view.h"

namespace frontend {
namespace {

struct DashboardPage {
  Ref<LayoutNode> root;
};

bool IsMainPage() { return Dashboard() != nullptr && MainPage() == Dashboard(); }

// Another page's focus must not be stored as the dashboard's, hence the test of the shown page.
void RememberFocus() {
  if (ShownPage() == Dashboard()) SetMainPageFocus(FocusedNode());
}

// A key that reaches the root is on its way to the hot keys, which may show another page.
bool OnRootEvent(LayoutNode& /*root*/, gui::ItemEvent& event) {
  if (event.code != gui::ItemEventCode::Tick) RememberFocus();
  return false;
}

void RebuildChoicesColumn() {
  LayoutNode& column = *DashboardPart(DashboardNode::ChoicesColumn);
  column.RemoveChildren();
  column.AppendChildNode(BuildChoicesColumn());
}

// The column reads the tuning choice while it is built, so the sync comes first.
void ReadValuesAgain() {
  SyncTuningWithOcSettings();
  RebuildChoicesColumn();
  RefreshPageValues(*Dashboard());
  CoolixInit();
}

}  // namespace

void PrepareDashboard() {
  SyncTuningWithOcSettings();
  InSession<DashboardPage>().root = PexoDashboard().OnEvent(OnRootEvent);
}

LayoutNode* Dashboard() { return InSession<DashboardPage>().root.get(); }

void ShowDashboard() {
  if (Dashboard() == nullptr) PrepareDashboard();
  TakeAllReadings();
  ReadValuesAgain();
  SetMainPage(Dashboard());
  // The calls below reach for widgets and do nothing while the page has none, so they must follow
  // this one.
  ShowMainPage();
  RefreshDashboardFanChart();
  ShowTemperatureHistory();
  UpdateFanIcons(FanMotion::Running);
}

void LeaveDashboardToAdvanced() {
  UpdateFanIcons(FanMotion::Stopped);
  // Does nothing once another page is the main one, so it must come before the return to the
  // advanced frame.
  ApplyDashboardChoices();
  if (AdvancedFrame() != nullptr) RefreshPageValues(*AdvancedFrame());
  ReturnToAdvancedFrame();
}

void ApplyDashboardChoices() {
  if (!IsMainPage()) return;
  ApplyPendingTuningChoice();
  ApplyBootPriority();
}

void ResetDashboardChoices() {
  DropPendingTuningChoice();
  DropPendingBootPriority();
  if (!IsMainPage()) return;
  ReadValuesAgain();
  RefreshDashboardFanChart();
}

void RefreshDashboardFanChart() {
  if (auto* graph = DashboardWidget<gui::CGraphView>(DashboardNode::FanGraph)) {
    graph->SetFanTable(TableToChart(FanSlot(FanId::Processor),
                                    {gui::ScaledX(kFanPlotWidth), gui::ScaledY(kFanPlotHeight)}));
  }
}

LayoutNode* DashboardPart(NodeId id) {
  return Dashboard() != nullptr ? Dashboard()->FindNodeById(id) : nullptr;
}

std::function<void()> FromDashboard(void (*handler)()) {
  // The focus is stored first, because after the handler the dashboard may no longer be the shown
  // page.
  return [handler] {
    RememberFocus();
    handler();
  };
}

void RebuildShownChoicesColumn(NodeId focus) {
  RebuildChoicesColumn();
  // The new widgets must not come last in the order of the Tab key.
  gui::GuiClearFocusChain();
  ApplyNodeChangesAndEnterFocusChain(*Dashboard());
  // The node is looked up only now, since the rebuild has replaced the column's nodes.
  ShowPage(*Dashboard(), DashboardPart(focus));
}

}  // namespace frontend
