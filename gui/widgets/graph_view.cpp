#include "gui/widgets/graph_view.h"

#include <algorithm>

#include "gui/images/image_cache.h"

namespace gui {
namespace {

constexpr uint16_t kFillImage = 1838;
// The outline of the filled area starts and ends at the bottom.
constexpr size_t kBaseCorners = 2;

}  // namespace

void CGraphView::ApplyProperties(Properties properties) {
  CWidget::ApplyProperties(properties);
  ReadProperty(properties, PropertyId::PlotX, plot_.offset.x);
  ReadProperty(properties, PropertyId::PlotY, plot_.offset.y);
  ReadProperty(properties, PropertyId::LineThickness, plot_.thickness);
  ReadProperty(properties, PropertyId::CurveColour, curve_colour_);
  ReadProperty(properties, PropertyId::CurveColour, sample_colour_);
  for (const PropertyRecord& property : properties) {
    if (const auto* table = property.AsRecord<FanTable>()) table_ = *table;
    if (const auto* style = property.AsRecord<GraphStyle>()) graph_style_ = *style;
  }
  if (!graph_style_.fan_curve) {
    samples_.resize(std::max(GetLayer().GetWidth(), 0));
    outline_.reserve(samples_.size() + kBaseCorners);
  }
  GetLayer().SetImageVisible(true);
  GetLayer().Invalidate();
}

void CGraphView::SetFanTable(const FanTable& table) {
  table_ = table;
  GetLayer().Invalidate();
}

void CGraphView::SetSamples(std::span<const uint16_t> samples) {
  const size_t count = std::min(samples.size(), samples_.size());
  std::fill(std::copy_n(samples.begin(), count, samples_.begin()), samples_.end(), 0);
  GetLayer().Invalidate();
}

void CGraphView::Paint(platform::Canvas& canvas) {
  CPanel::Paint(canvas);
  if (graph_style_.fan_curve) {
    PaintFanCurve(canvas);
  } else {
    PaintSamples(canvas);
  }
}

void CGraphView::PaintFanCurve(platform::Canvas& canvas) {
  const FanCurve* curve = table_.CurveOf(table_.profile);
  if (curve == nullptr) return;
  plot_.size = {GetLayer().GetWidth(), GetPaddedLayer().GetHeight()};
  const bool manual = table_.profile == FanProfile::Manual;
  plot_.Draw(canvas, *curve,
             manual ? CurvePlot::Start::AtSecondPoint : CurvePlot::Start::AtFirstPoint,
             curve_colour_);
}

void CGraphView::PaintSamples(platform::Canvas& canvas) {
  const int full_scale = graph_style_.full_scale;
  if (full_scale == 0 || samples_.empty()) return;
  const platform::Rect area{0, 0, GetLayer().GetWidth(), GetLayer().GetHeight()};
  const auto add = [this](int x, int y) { outline_.push_back(ToFloat(platform::Point{x, y})); };

  outline_.clear();
  add(0, area.bottom);
  int x = 0;
  for (const int sample : samples_) add(x++, area.bottom - area.bottom * sample / full_scale);
  add(x - 1, area.bottom);
  {
    const auto saved = canvas.Save();
    canvas.ClipPolygon(outline_);
    const Image fill =
        GetImageCache().ImageCacheGetById(GetStyle().image[Look::Normal].package, kFillImage);
    canvas.DrawBitmapRect(*fill, fill->Bounds(), area);
  }
  canvas.DrawPolyline(std::span(outline_).subspan(1, samples_.size()),
                      {.colour = sample_colour_,
                       .stroke_width = static_cast<float>(plot_.thickness),
                       .anti_alias = true});
}

}  // namespace gui
