#pragma once

#include <array>

#include "gui/widgets/child_drag.h"
#include "gui/widgets/curve_plot.h"
#include "gui/widgets/widget.h"

namespace gui {

// The editor of one fan's curve. Its five children are the points' handles: a handle's position is
// its point, and PlotX and PlotY are the distance from a handle's corner to its middle. In the
// manual profile the user can drag the three inner ones; each release reports Commit.
//
// All curves here are in pixels of the plot, which spans 0 to 100 degrees and 100 to 0 percent. It
// fills the widget but for PlotX and PlotY on each side, unless ChartWidth and ChartHeight are set.
class CFanCurveChart final : public CWidget {
 public:
  explicit CFanCurveChart(CLayer& parent);

  platform::Point GetPlotSize() const;

  // Its manual curve is the committed one. Setting it moves no handle, but takes over the table's
  // stop flag and variant.
  const FanTable& GetFanTable() const { return table_; }
  void SetFanTable(const FanTable& table);

  // Shows that profile's curve, and the inner handles for the manual one.
  void SetMode(FanProfile mode);
  FanProfile GetMode() const { return mode_; }

  // Working copies, which CommitPoints writes to the table.
  bool IsStopEnabled() const { return stop_enabled_; }
  void SetStopEnabled(bool enabled);
  FanVariant GetVariant() const { return variant_; }
  void SetVariant(FanVariant variant) { variant_ = variant; }

  // Set by every release on the chart.
  bool IsEdited() const { return edited_; }
  void SetEdited(bool edited) { edited_ = edited; }

  // Where the handles are.
  FanCurve GetPoints() const;
  void SetPoints(const FanCurve& points);
  void CommitPoints();
  // In the manual profile: back to the committed curve.
  void RevertPoints();

  void ApplyProperties(Properties properties) override;
  CLayer* GetContentLayer() override { return &points_; }

  void Paint(platform::Canvas& canvas) override;
  void OnPointerDown(const PointerInput& input) override;
  void OnPointerUp(const PointerInput& input) override;
  bool OnAction(EngineAction /*action*/) override { return false; }
  void HandleEvent(LayerEvent event) override { GetLayer().PostEvent(event); }
  void OnWidthChanged() override;
  void OnHeightChanged() override;
  void OnRemoved() override;

 private:
  // All null unless all five are there.
  using Handles = std::array<CLayer*, FanCurve::kPoints>;

  Handles GetHandles() const;
  void ShowHandles();
  int TemperatureAt(int x) const;
  int XOf(int temperature) const;
  int DutyAt(int y) const;

  void MoveHandle(CLayer& handle, platform::Point wanted);
  int LimitedX(const Handles& handles, size_t index, int x) const;
  void ShowTooltip(const CLayer& handle);
  void HideTooltip();

  CLayer& points_;
  CListener handles_changed_{[this] { ShowHandles(); }};
  ChildDrag drag_;
  CurvePlot plot_{.size = {}, .offset = {}, .thickness = 2};
  platform::Point chart_size_;
  platform::Colour preset_colour_ = CurvePlot::kDefaultColour;
  platform::Colour saved_colour_ = 0xFFCCCCCC;
  platform::Colour edited_colour_ = 0xFFFF0000;
  FanTable table_;
  FanProfile mode_ = FanProfile::Manual;
  FanVariant variant_ = FanVariant::Pwm;
  bool stop_enabled_ = false;
  bool edited_ = false;
  platform::Point tooltip_values_;  // Temperature and duty.
  bool shows_tooltip_ = false;
};

}  // namespace gui
