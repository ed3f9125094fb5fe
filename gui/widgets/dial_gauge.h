#pragma once

#include <array>

#include "gui/text/text_view.h"
#include "gui/widgets/widget.h"

namespace gui {

// A round instrument for 0 to 900: a scale from StartAngle to EndAngle, measured
// clockwise from three o'clock, two needle pictures that point up at rest, and the value as a text.
// TextColour is that of the texts and the minor ticks, CurveColour that of the major ones.
class CDialGauge final : public CWidget {
 public:
  explicit CDialGauge(CLayer& parent);

  int GetNeedleAngle() const { return needles_[0]->GetAngle(); }
  const std::u16string& GetText() const { return text_.GetText(); }

  void ApplyProperties(Properties properties) override;
  void Bind(ItemValue value) override;
  CLayer* GetContentLayer() override { return &GetLayer(); }

  void Paint(platform::Canvas& canvas) override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;

 private:
  void PaintLabel(platform::Canvas& canvas, int value, int baseline) const;

  std::array<CLayer*, 2> needles_;
  CTextView& text_;
  float start_angle_ = 0;
  float end_angle_ = 0;
  platform::Colour major_colour_ = 0xFFD06515;
};

}  // namespace gui
