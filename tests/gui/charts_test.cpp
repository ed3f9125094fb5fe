/*
 * Drives the fan curve editor with simulated drags and checks the display widgets by the pixels
 * they draw. The fan chart tests share a chart whose child buttons serve as the handles of the
 * curve's points; a drag changes the points, which are then read back or compared with the saved
 * curve. The other tests feed graphs, bars and gauges with ordinary and extreme values, and expect
 * extremes to be clamped or left undrawn.
 */
#include "gui/scene/root_view.h"
#include "gui/text/tooltip.h"
#include "gui/widgets/dial_gauge.h"
#include "gui/widgets/fan_curve_chart.h"
#include "gui/widgets/graph_view.h"
#include "gui/widgets/icon_button.h"
#include "gui/widgets/separator.h"
#include "gui/widgets/value_bar.h"
#include "tests/gui/widget_fixture.h"
#include "tests/support/allocations.h"

namespace gui {
namespace {

using enum PropertyId;
using platform::Rect;
using tests::At;

constexpr platform::Colour kPreset = 0xFF1CECFE;
constexpr platform::Colour kSaved = 0xFFCCCCCC;
constexpr platform::Colour kEdited = 0xFFFF0000;
// 0, 20, 40, 60 and 75 degrees.
constexpr FanCurve kManual{{0, 99, 198, 297, 371}, {200, 180, 150, 100, 20}};
constexpr ::FanTable kTable{.silent = {{0, 100, 200, 300, 400}, {60, 60, 60, 60, 60}},
                            .manual = kManual};

class FanChart : public tests::WidgetTest {
 protected:
  // The handles must exist before the points are set. They all start in the chart's corner, and
  // the chart moves them onto the curve.
  FanChart() {
    for (size_t i = 0; i < FanCurve::kPoints; ++i) Add<CIconButton>(chart_, At(0, 0, 21, 21));
    chart_.SetPoints(kManual);
    Draw();
  }

  // Points count from the plot's corner at 10, 10. Duties are measured downwards, so a smaller
  // number is a higher place and a stronger fan.
  platform::Point Middle(size_t handle) const {
    const FanCurve points = chart_.GetPoints();
    return {static_cast<int>(points.temperatures[handle]) + 10,
            static_cast<int>(points.duties[handle]) + 10};
  }

  void DragHandle(size_t handle, int dx, int dy) {
    const platform::Point from = Middle(handle);
    Drag(from, {from.x + dx, from.y + dy}, 3);
  }

  CFanCurveChart& chart_ = Add<CFanCurveChart>(
      Root(), At(0, 0, 515, 266, {{PlotX, 10}, {PlotY, 10}, {PropertyId::FanTable, &kTable}}));
};

TEST_F(FanChart, HandlesKeepTheirOrderAndTheDutyNeverFalls) {
  using Row = std::array<uint32_t, FanCurve::kPoints>;
  // Handle 2 would land at -2 but stops at 124, 25 past its left neighbour at 99. Handle 3 may go
  // as far as the last one and lie exactly on its 371.
  DragHandle(2, -200, 0);
  DragHandle(3, 300, 0);
  EXPECT_EQ(chart_.GetPoints().temperatures, (Row{0, 99, 124, 371, 371}));
  // Raising handle 1 from 180 to 80 takes along the later points that would now lie lower: 150 and
  // 100 become 80, while 20 stays.
  DragHandle(1, 0, -100);
  EXPECT_EQ(chart_.GetPoints().duties, (Row{200, 80, 80, 80, 20}));
  // The last point is a limit and is not pushed: 80 - 90 would be -10, but the handle stops at 20.
  DragHandle(3, 0, -90);
  EXPECT_EQ(chart_.GetPoints().duties, (Row{200, 80, 80, 20, 20}));
  // Downwards the first point is the limit, at 200, and handle 1 between them is taken along.
  DragHandle(2, 0, 400);
  EXPECT_EQ(chart_.GetPoints().duties, (Row{200, 200, 200, 20, 20}));
  EXPECT_EQ(ItemOf(chart_).events.size(), 5U);
  EXPECT_TRUE(chart_.IsEdited());
  ExpectNoStalePixels();

  chart_.RevertPoints();
  EXPECT_EQ(chart_.GetPoints(), kManual);
  EXPECT_FALSE(chart_.IsEdited());
}

TEST_F(FanChart, TooltipFollowsTheDragAndTheSavedCurveStaysUntilTheCommit) {
  CTooltip& tooltip = GetRootView().GetTooltip();
  MovePointer(Middle(2).x, Middle(2).y);
  PointerDown();
  // The point moves from 198 to 248. With 99 standing for 20 degrees that is 50 degrees, and y 133
  // is half the chart's height of 266, hence 50%.
  MovePointer(Middle(2).x + 50, 133);
  EXPECT_TRUE(tooltip.GetLayer().GetVisible());
  EXPECT_EQ(tooltip.GetTextView().GetText(), u"Temperature: 50°C\nFan Power Duty: 50%");
  EXPECT_EQ(tooltip.GetTextView().GetTextBox().CountLines(), 2U);
  PointerUp();
  EXPECT_FALSE(tooltip.GetLayer().GetVisible());

  const Rect middle{150, 0, 200, 266};
  EXPECT_GT(CountPixels(middle, kSaved), 0);
  // Committing makes the edited curve the saved one, so the saved colour vanishes. Commit and
  // redraw together may allocate once at most.
  EXPECT_LE(tests::CountAllocations([&] { chart_.CommitPoints(), Draw(); }), 1U);
  EXPECT_EQ(CountPixels(middle, kSaved), 0);
  EXPECT_EQ(chart_.GetFanTable().manual, chart_.GetPoints());

  // Left of the second point the curve runs level with it, at 180 + 10. With stopping enabled that
  // stretch drops to the plot's bottom.
  EXPECT_EQ(ColourAt(50, 190), kEdited);
  chart_.SetStopEnabled(true);
  EXPECT_EQ(ColourAt(50, 256), kEdited);
}

TEST_F(FanChart, PresetsHaveNoHandlesEvenAfterARefresh) {
  chart_.SetMode(FanProfile::Silent);
  for (CLayer& handle : chart_.GetContentLayer()->Children()) {
    // Setting a handle's state refreshes its look, which must not bring a handle back while a
    // preset is shown.
    WidgetOf(&handle)->SetState(WidgetState::Normal);
  }
  EXPECT_EQ(ColourAt(250, 70), kPreset);
  DragHandle(2, 30, 30);
  EXPECT_EQ(chart_.GetPoints(), kManual);
}

using Displays = tests::WidgetTest;

TEST_F(Displays, GraphDrawsWhatItCanOfAnyTable) {
  constexpr gui::GraphStyle kCurve{.fan_curve = true};
  auto& graph = Add<CGraphView>(Root(), At(0, 0, 500, 250, {{PropertyId::GraphStyle, &kCurve}}));
  ::FanTable table = kTable;
  table.profile = FanProfile::Manual;
  graph.SetFanTable(table);
  EXPECT_EQ(ColourAt(50, 180), kPreset) << "level with the second point";
  // Neither value fits the graph, and the duty of 2^31 doesn't even fit an int. The stretch beyond
  // the last point must still be drawn at its duty of 20.
  table.manual.temperatures[2] = INT32_MAX;
  table.manual.duties[3] = UINT32_MAX / 2 + 1;
  graph.SetFanTable(table);
  EXPECT_EQ(ColourAt(450, 20), kPreset);
  table.profile = static_cast<FanProfile>(9);
  graph.SetFanTable(table);
  EXPECT_EQ(CountPixels({0, 0, 500, 250}, kPreset), 0);
}

TEST_F(Displays, SampleGraphFillsBelowItsSamplesAndNeedsAScale) {
  constexpr platform::Colour kFill = 0xFF208050;
  AddImage(1838, tests::SolidBmp(2, 2, kFill));
  for (const uint16_t full_scale : {0, 200}) {
    const gui::GraphStyle style{.full_scale = full_scale};
    auto& graph = Add<CGraphView>(Root(), At(0, 0, 50, 100, {{PropertyId::GraphStyle, &style}}));
    graph.SetSamples(std::vector<uint16_t>(80, 50));
    // A sample of 50 on a scale of 200 fills a quarter of the 100 rows, from row 75 down: row 70
    // stays clear and row 80 is filled. A scale of 0 fills nothing.
    EXPECT_NE(ColourAt(25, 70), kFill);
    EXPECT_EQ(ColourAt(25, 80) == kFill, full_scale != 0);
  }
}

TEST_F(Displays, ValueBarTakesSharesOfAnySize) {
  auto& bar = Add<CValueBar>(Root(), At(0, 0, 202, 10));
  // A full bar is 200 pixels. An empty value keeps the last one, a share of 0 reads its first
  // number as a percentage, and 150 stops at full. The largest share would overflow if it were
  // multiplied by 100 first.
  for (const auto& [value, pixels] : {std::pair<ItemValue, int>{50, 100},
                                      {{}, 100},
                                      {Share{25, 0}, 50},
                                      {Share{48U << 20, 64U << 20}, 150},
                                      {Share{UINT64_MAX / 10 + 1, UINT64_MAX}, 20},
                                      {150, 200}}) {
    bar.Bind(value);
    EXPECT_EQ(CountPixels({0, 5, 400, 6}, 0xFFF08040), pixels);
  }
}

TEST_F(Displays, NeedleSweepsTheScaleAndSeparatorIsCentred) {
  auto& gauge =
      Add<CDialGauge>(Root(), At(0, 100, 200, 200, {{EndAngle, 270}}), {ValueKind::Unsigned16});
  // The needle starts at 90 and turns 0.3 degrees a unit: 900 gives 270 more, and 1000 goes on to
  // 390 without a stop.
  for (const auto& [value, angle] : {std::pair{0, 90}, {900, 360}, {1000, 390}}) {
    gauge.Bind(value);
    EXPECT_EQ(gauge.GetNeedleAngle(), angle);
  }
  EXPECT_EQ(gauge.GetText(), u"1000");

  Add<CSeparator>(Root(), At(0, 0, 100, 40));
  // Two counts pin the line down: 200 white pixels in all, and the same 200 in rows 20 and 21.
  EXPECT_EQ(CountPixels({0, 0, 100, 40}, platform::kWhite), 200);
  EXPECT_EQ(CountPixels({0, 20, 100, 22}, platform::kWhite), 200);
}

}  // namespace
}  // namespace gui
