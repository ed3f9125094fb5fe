#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "gui/widgets/curve_plot.h"
#include "gui/widgets/widget.h"

namespace gui {

// The value of PropertyId::GraphStyle.
struct GraphStyle {
  bool fan_curve = false;
  uint16_t full_scale = 0;  // The sample that reaches the top.
};

// Over its picture, either the curve of a fan table's profile or a filled graph of samples.
class CGraphView final : public CWidget {
 public:
  explicit CGraphView(CLayer& parent) : CWidget(parent) {}

  // Its points are pixels from PlotX and PlotY.
  void SetFanTable(const FanTable& table);
  // One for each pixel of the width; the rest are 0.
  void SetSamples(std::span<const uint16_t> samples);

  void ApplyProperties(Properties properties) override;
  CLayer* GetContentLayer() override { return &GetLayer(); }
  void Paint(platform::Canvas& canvas) override;

 private:
  void PaintFanCurve(platform::Canvas& canvas);
  void PaintSamples(platform::Canvas& canvas);

  GraphStyle graph_style_;
  FanTable table_;
  CurvePlot plot_;
  platform::Colour curve_colour_ = CurvePlot::kDefaultColour;
  platform::Colour sample_colour_ = 0x77FFFFFF;
  std::vector<uint16_t> samples_;
  std::vector<platform::PointF> outline_;  // Kept between paintings for its memory only.
};

}  // namespace gui
