#include "gui/widgets/fan_curve_chart.h"

#include <algorithm>
#include <utility>

#include "gui/core/front_end.h"
#include "gui/scene/root_view.h"
#include "gui/text/tooltip.h"
#include "platform/text/format.h"

namespace gui {
namespace {

using platform::Point;

constexpr int kFullScale = 100;  // Degrees, and percent.
constexpr int kLeastDegreesApart = 5;
constexpr size_t kFirstInner = 1;
constexpr size_t kLastInner = FanCurve::kPoints - 2;

constexpr Point kTooltipSize{150, 25};
constexpr int kTooltipBelowCursor = 32;
// From the cursor to the screen's edges.
constexpr Point kTooltipRoom{115, 57};

int RoundedShare(int value, int numerator, int denominator) {
  return denominator > 0 ? (2 * value * numerator + denominator) / (2 * denominator) : 0;
}

// The lower limit wins when the two cross.
int Between(int value, int low, int high) { return std::max(std::min(value, high), low); }

}  // namespace

CFanCurveChart::CFanCurveChart(CLayer& parent)
    : CWidget(parent),
      points_(GetPaddedLayer().AddLayer()),
      drag_({.move = [this](CLayer& handle, Point wanted) { MoveHandle(handle, wanted); },
             .drop = [this](CLayer* /*handle*/) { HideTooltip(); }}) {
  points_.Subscribe(handles_changed_, kLaidOut);
}

void CFanCurveChart::ApplyProperties(Properties properties) {
  CWidget::ApplyProperties(properties);
  ReadProperty(properties, PropertyId::ChartWidth, chart_size_.x);
  ReadProperty(properties, PropertyId::ChartHeight, chart_size_.y);
  ReadProperty(properties, PropertyId::PlotX, plot_.offset.x);
  ReadProperty(properties, PropertyId::PlotY, plot_.offset.y);
  ReadProperty(properties, PropertyId::LineThickness, plot_.thickness);
  ReadProperty(properties, PropertyId::CurveColour, preset_colour_);
  ReadProperty(properties, PropertyId::SavedCurveColour, saved_colour_);
  ReadProperty(properties, PropertyId::EditedCurveColour, edited_colour_);
  for (const PropertyRecord& property : properties) {
    if (const auto* table = property.AsRecord<FanTable>()) SetFanTable(*table);
  }
}

Point CFanCurveChart::GetPlotSize() const {
  return {chart_size_.x != 0 ? chart_size_.x : plot_.size.x - 2 * plot_.offset.x,
          chart_size_.y != 0 ? chart_size_.y : plot_.size.y - 2 * plot_.offset.y};
}

void CFanCurveChart::SetFanTable(const FanTable& table) {
  table_ = table;
  variant_ = table.variant;
  SetStopEnabled(table.stop_enabled != 0);
}

void CFanCurveChart::SetStopEnabled(bool enabled) {
  stop_enabled_ = enabled;
  GetLayer().Invalidate();
}

void CFanCurveChart::SetMode(FanProfile mode) {
  mode_ = mode;
  drag_.End();
  ShowHandles();
  GetLayer().Invalidate();
}

CFanCurveChart::Handles CFanCurveChart::GetHandles() const {
  Handles handles{};
  CLayer* child = points_.GetFirstChild();
  for (CLayer*& handle : handles) {
    if (child == nullptr) return {};
    handle = std::exchange(child, child->GetNextSibling());
  }
  return handles;
}

// Setting a handle's state shows it, so this follows every change among them.
void CFanCurveChart::ShowHandles() {
  size_t index = 0;
  for (CLayer& handle : points_.Children()) {
    const bool shown = mode_ == FanProfile::Manual && index >= kFirstInner && index <= kLastInner;
    if (handle.GetVisible() != shown) handle.SetVisible(shown);
    ++index;
  }
}

FanCurve CFanCurveChart::GetPoints() const {
  FanCurve points;
  const Handles handles = GetHandles();
  for (size_t i = 0; i < handles.size() && handles[i] != nullptr; ++i) {
    points.temperatures[i] = handles[i]->GetX();
    points.duties[i] = handles[i]->GetY();
  }
  return points;
}

void CFanCurveChart::SetPoints(const FanCurve& points) {
  const Handles handles = GetHandles();
  for (size_t i = 0; i < handles.size() && handles[i] != nullptr; ++i) {
    handles[i]->SetPosition(static_cast<int>(points.temperatures[i]),
                            static_cast<int>(points.duties[i]));
  }
  GetLayer().Invalidate();
}

void CFanCurveChart::CommitPoints() {
  if (GetHandles().front() != nullptr) table_.manual = GetPoints();
  table_.stop_enabled = stop_enabled_ ? 1 : 0;
  table_.variant = variant_;
  if (mode_ == FanProfile::Manual) edited_ = false;
  GetLayer().Invalidate();
}

void CFanCurveChart::RevertPoints() {
  if (mode_ != FanProfile::Manual) return;
  SetPoints(table_.manual);
  CommitPoints();
}

void CFanCurveChart::Paint(platform::Canvas& canvas) {
  CPanel::Paint(canvas);
  const FanCurve* curve = table_.CurveOf(mode_);
  if (curve == nullptr || GetHandles().front() == nullptr) return;
  using enum CurvePlot::Start;
  if (mode_ != FanProfile::Manual) return plot_.Draw(canvas, *curve, AtFirstPoint, preset_colour_);
  const CurvePlot::Start start = stop_enabled_ ? AlongTheBottom : AtSecondPoint;
  plot_.Draw(canvas, *curve, start, saved_colour_);
  plot_.Draw(canvas, GetPoints(), start, edited_colour_);
}

// ---- Dragging ----

int CFanCurveChart::TemperatureAt(int x) const {
  return RoundedShare(x, kFullScale, GetPlotSize().x);
}

int CFanCurveChart::XOf(int temperature) const {
  return RoundedShare(temperature, GetPlotSize().x, kFullScale);
}

int CFanCurveChart::DutyAt(int y) const {
  return RoundedShare(GetPlotSize().y - y, kFullScale, GetPlotSize().y);
}

void CFanCurveChart::OnPointerDown(const PointerInput& input) {
  CLayer* handle = ChildDrag::PressedChild(points_, input);
  const CWidget* widget = WidgetOf(handle);
  if (widget == nullptr || !widget->IsEnabled()) return CPanel::OnPointerDown(input);
  drag_.Begin(*handle);
}

void CFanCurveChart::OnPointerUp(const PointerInput& /*input*/) {
  drag_.End();
  if (!IsEnabled()) return;
  edited_ = true;
  if (HasItem()) Report(ItemEventCode::Commit);
}

// The duty never falls as the temperature rises: the other inner handles give way.
void CFanCurveChart::MoveHandle(CLayer& handle, Point wanted) {
  const Handles handles = GetHandles();
  const size_t index = std::find(handles.begin(), handles.end(), &handle) - handles.begin();
  if (index < kFirstInner || index > kLastInner) return;

  const int y = Between(wanted.y, std::max(handles.back()->GetY(), 0),
                        std::min(handles.front()->GetY(), GetPlotSize().y));
  handle.SetPosition(LimitedX(handles, index, wanted.x), y);
  for (size_t other = kFirstInner; other <= kLastInner; ++other) {
    CLayer& layer = *handles[other];
    layer.SetY(other < index ? std::max(layer.GetY(), y) : std::min(layer.GetY(), y));
  }
  GetLayer().Invalidate();
  ShowTooltip(handle);
}

// Inner handles keep apart from each other, but may meet the two ends.
int CFanCurveChart::LimitedX(const Handles& handles, size_t index, int x) const {
  const int lowest = TemperatureAt(handles[index - 1]->GetX());
  const int highest = TemperatureAt(handles[index + 1]->GetX());
  return Between(x, XOf(lowest + (index == kFirstInner ? 0 : kLeastDegreesApart)),
                 XOf(highest - (index == kLastInner ? 0 : kLeastDegreesApart)));
}

void CFanCurveChart::ShowTooltip(const CLayer& handle) {
  const CRootView& root = GetRootView();
  const CLayer& cursor = root.GetCursorLayer();
  if (cursor.GetAbsoluteX() + kTooltipRoom.x >= root.GetLayer().GetWidth() ||
      cursor.GetAbsoluteY() + kTooltipRoom.y >= root.GetLayer().GetHeight()) {
    return HideTooltip();
  }
  CLayer& layer = root.GetTooltip().GetLayer();
  const Point values{TemperatureAt(handle.GetX()), DutyAt(handle.GetY())};
  if (!shows_tooltip_) {
    layer.SetSize(std::max(ScaledX(kTooltipSize.x), ScaledY(kTooltipSize.x)), kTooltipSize.y);
    layer.SetVisible(true);
    layer.BringToFront();
  }
  if (std::exchange(tooltip_values_, values) != values || !shows_tooltip_) {
    root.GetTooltip().SetText(
        platform::WideSPrint(u"Temperature: %d\u00B0C\nFan Power Duty: %d%%", values.x, values.y));
  }
  layer.SetPosition(std::min(cursor.GetAbsoluteX(), root.GetLayer().GetWidth() - layer.GetWidth()),
                    cursor.GetAbsoluteY() + kTooltipBelowCursor);
  shows_tooltip_ = true;
}

void CFanCurveChart::HideTooltip() {
  if (!std::exchange(shows_tooltip_, false) || !IsScreenOpen()) return;
  GetRootView().GetTooltip().GetLayer().SetVisible(false);
}

void CFanCurveChart::OnWidthChanged() {
  CPanel::OnWidthChanged();
  plot_.size.x = GetPaddedLayer().GetWidth();
  points_.SetWidth(plot_.size.x);
}

void CFanCurveChart::OnHeightChanged() {
  CPanel::OnHeightChanged();
  plot_.size.y = GetPaddedLayer().GetHeight();
  points_.SetHeight(plot_.size.y);
}

void CFanCurveChart::OnRemoved() {
  CWidget::OnRemoved();
  drag_.Abandon();
  HideTooltip();
}

}  // namespace gui
