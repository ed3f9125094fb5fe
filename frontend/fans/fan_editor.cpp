#include "frontend/fans/fan_editor.h"

#include <algorithm>

#include "base/bytes.h"
#include "frontend/dashboard/dashboard.h"
#include "frontend/fans/chart_points.h"
#include "frontend/fans/fan_page.h"
#include "frontend/fans/fan_page_layout.h"
#include "frontend/fans/fan_tables.h"
#include "frontend/session/setup_session.h"
#include "frontend/system/system_info.h"
#include "frontend/tree/realisation.h"
#include "frontend/tree/shown_page.h"
#include "generated/string_ids.h"
#include "gui/widgets/fan_curve_chart.h"

namespace frontend {
namespace {

constexpr FanDescriptor kFans[kSystemInfo.controllable_fans] = {
    {FanId::Processor, StringId::CpuFanName}, {FanId::Chassis, StringId::ChassisFanName}};

struct FanPage {
  size_t current = 0;
  bool active = true;
  Ref<LayoutNode> root;
};

FanPage& Editor() { return InSession<FanPage>(); }

// The page has its widgets from before any of its functions is asked.
gui::CFanCurveChart& ChartOf(size_t place) {
  return *Editor()
              .root->FindNodeById(NodeId(FanNode::Chart)[place])
              ->WidgetAs<gui::CFanCurveChart>();
}

gui::CFanCurveChart& CurrentChart() { return ChartOf(CurrentFan()); }

FanCurve EditedCurve() {
  return ChartToCurve(CurrentChart().GetPoints(), CurrentChart().GetPlotSize());
}

// Drops whatever was not applied. No point may lie below the curve's start, which calibration
// moves.
void LoadChart(size_t place) {
  FanTable table = FanSlot(kFans[place].id);
  for (uint32_t& degrees : table.manual.temperatures) {
    degrees = std::max(degrees, table.base_temperature);
  }
  for (uint32_t& duty : table.manual.duties) duty = std::max(duty, table.minimum_duty);
  table.manual.duties.back() = kFullDuty;

  gui::CFanCurveChart& chart = ChartOf(place);
  chart.SetFanTable(TableToChart(table, chart.GetPlotSize()));
  chart.SetPoints(chart.GetFanTable().manual);
  chart.SetMode(table.profile);
}

void LoadAllCharts() {
  for (size_t place = 0; place < std::size(kFans); ++place) LoadChart(place);
}

void ShowWithFocusOnProfile() {
  LayoutNode& page = *Editor().root;
  RefreshPageValues(page);
  ShowPage(page, page.FindNodeById(NodeId(FanNode::ProfileButton)[Raw(CurrentFanTable().profile)]));
}

void Apply(FanProfile profile) {
  ApplyFanSetting(kFans[CurrentFan()].id, profile, EditedCurve(), CurrentFanTable().variant,
                  IsFanStopEnabled());
  LoadChart(CurrentFan());
  RefreshDashboardFanChart();
  ShowWithFocusOnProfile();
}

void SwitchOutput(FanVariant variant) {
  const bool stop = variant == FanVariant::Dc && IsFanStopEnabled();
  SetFanVariant(kFans[CurrentFan()].id, variant);
  LoadChart(CurrentFan());
  CurrentChart().SetStopEnabled(stop);
}

}  // namespace

void ShowCoolixPage() {
  if (IsError(CoolixInit())) return;
  Editor() = {};
  Editor().root = BuildCoolixPage();
  RealizePageTree(*Editor().root);
  LoadAllCharts();
  ShowWithFocusOnProfile();
}

std::span<const FanDescriptor> FanDescriptorTable() { return kFans; }

size_t CurrentFan() { return Editor().current; }

const FanTable& CurrentFanTable() { return FanSlot(kFans[CurrentFan()].id); }

bool IsFanEditorActive() { return Editor().active; }

void OnFanButtonFocus(bool gained) {
  Editor().active = !gained;
  RefreshNow(Editor().root.get());
}

void SelectFan(size_t place) {
  Editor().current = place;
  Editor().active = true;
  ShowWithFocusOnProfile();
}

void SelectFanProfile(FanProfile profile) {
  if (profile == FanProfile::Manual) SwitchOutput(CurrentFanTable().variant);
  Apply(profile);
}

void SelectFanVariant(FanVariant variant) {
  const FanProfile profile = CurrentFanTable().profile;
  SwitchOutput(variant);
  Apply(profile);
}

bool IsFanStopEnabled() { return CurrentChart().IsStopEnabled(); }

void ToggleFanStop() {
  CurrentChart().SetStopEnabled(!IsFanStopEnabled());
  OnFanCurveChanged();
}

void OnFanCurveChanged() { RefreshNow(Editor().root.get()); }

bool HasFanEdits() {
  const FanTable& applied = CurrentChart().GetFanTable();
  return CurrentFanTable().profile == FanProfile::Manual &&
         (EditedCurve() != ChartToCurve(applied.manual, CurrentChart().GetPlotSize()) ||
          IsFanStopEnabled() != (applied.stop_enabled != 0));
}

void ApplyFanCurve() { Apply(CurrentFanTable().profile); }

void UndoFanCurve() {
  LoadChart(CurrentFan());
  ShowWithFocusOnProfile();
}

void OptimizeAllFans() {
  SignalFanOptimization();
  CoolixInit();
  RefreshDashboardFanChart();
  LoadAllCharts();
  ShowWithFocusOnProfile();
}

void LeaveCoolixPage() {
  if (MainPage() != nullptr) RefreshPageValues(*MainPage());
  ShowMainPage();
}

}  // namespace frontend
