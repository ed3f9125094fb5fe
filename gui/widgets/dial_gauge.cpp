#include "gui/widgets/dial_gauge.h"

#include "gui/text/font_list.h"
#include "gui/text/text_measure.h"
#include "gui/widgets/value_text.h"

namespace gui {
namespace {

using enum PropertyId;

constexpr float kRangeMaximum = 900;
constexpr float kQuarterTurn = 90;
constexpr float kFullTurn = 360;

struct Tick {
  int degrees;
  float width;
  float length;
};
constexpr Tick kMajorTick{30, 3, 8};
constexpr Tick kMinorTick{6, 2, 5};
// Of the height, between the widget's edge and the scale.
constexpr float kScaleMargin = 0.1F;
constexpr int kLabelTextSize = 10;
constexpr float kLabelBelowTick = 20;
constexpr int kValueTopPercent = 57;

constexpr LookImageProperties kDial{DialFile, DialPackage, DialImageId};
constexpr LookImageProperties kNeedles[] = {
    {FirstNeedleFile, FirstNeedlePackage, FirstNeedleImageId},
    {SecondNeedleFile, SecondNeedlePackage, SecondNeedleImageId}};

}  // namespace

CDialGauge::CDialGauge(CLayer& parent)
    : CWidget(parent),
      needles_{&GetPaddedLayer().AddLayer(), &GetPaddedLayer().AddLayer()},
      text_(GetPaddedLayer().AddView<CTextView>()) {
  text_.SetHorizontalAlignment(HorizontalAlignment::Centre);
  text_.GetLayer().SetAutoHeight(true);
  text_.GetLayer().SetForegroundColour(GetStyle().text[Look::Normal]);
  text_.SetText(u"0");
}

void CDialGauge::ApplyProperties(Properties properties) {
  CWidget::ApplyProperties(properties);
  ReadProperty(properties, StartAngle, start_angle_);
  ReadProperty(properties, EndAngle, end_angle_);
  ReadProperty(properties, CurveColour, major_colour_);
  kDial.ReadFrom(properties).DisplayOn(GetLayer());
  for (size_t i = 0; i < needles_.size(); ++i)
    kNeedles[i].ReadFrom(properties).DisplayOn(*needles_[i]);
  GetStyle().ApplyFontTo(text_);
  text_.GetLayer().SetForegroundColour(GetStyle().text[Look::Normal]);
  text_.SetText(GetText());
  GetLayer().Invalidate();
}

void CDialGauge::Bind(ItemValue value) {
  CWidget::Bind(std::move(value));
  const auto number = static_cast<uint16_t>(GetValue().AsNumber().value_or(0));
  const float sweep = (end_angle_ - start_angle_) * static_cast<float>(number) / kRangeMaximum;
  const auto angle = static_cast<int>(sweep + start_angle_ + kQuarterTurn);
  for (CLayer* needle : needles_) needle->SetAngle(angle);
  text_.SetText(ValueToText(number, GetValueKind(), GetNumericDisplay()));
}

// Each tick is drawn at twelve o'clock on a canvas that has been turned to its angle.
void CDialGauge::Paint(platform::Canvas& canvas) {
  const float span = end_angle_ - start_angle_;
  if (!(span > 0 && span <= kFullTurn)) return;
  const platform::PointF centre =
      ToFloat(platform::Point{GetLayer().GetWidth() / 2, GetLayer().GetHeight() / 2});
  const float top = static_cast<float>(GetLayer().GetHeight()) * kScaleMargin;

  for (int degrees = 0; degrees <= static_cast<int>(span); degrees += kMinorTick.degrees) {
    const auto turned = static_cast<float>(degrees);
    const bool major = degrees % kMajorTick.degrees == 0;
    const Tick& tick = major ? kMajorTick : kMinorTick;
    const auto saved = canvas.Save();
    canvas.Rotate(kQuarterTurn + start_angle_ + turned, centre);
    canvas.DrawLine({centre.x, top}, {centre.x, top + tick.length},
                    {.colour = major ? major_colour_ : GetStyle().text[Look::Normal],
                     .stroke_width = tick.width,
                     .anti_alias = true});
    // The first tick has no label, and on a full circle the last one lies on it.
    if (!major || degrees == 0 || turned == kFullTurn) continue;
    PaintLabel(canvas, static_cast<int>(kRangeMaximum * turned / span),
               static_cast<int>(top + tick.length + kLabelBelowTick));
  }
}

void CDialGauge::PaintLabel(platform::Canvas& canvas, int value, int baseline) const {
  const std::u16string label = IntToDecimalText(value);
  const platform::Paint paint{.colour = GetStyle().text[Look::Normal],
                              .anti_alias = true,
                              .typeface = GetFontList().Find(GetStyle().font),
                              .text_size = kLabelTextSize};
  canvas.DrawText(label, {(GetLayer().GetWidth() - MeasureText(label, paint)) / 2, baseline},
                  paint);
}

void CDialGauge::OnWidthChanged() {
  CPanel::OnWidthChanged();
  const int width = GetPaddedLayer().GetWidth();
  for (CLayer* needle : needles_) {
    needle->SetWidth(width);
    needle->SetRotationCentreX(width / 2);
  }
  text_.GetLayer().SetWidth(width);
}

void CDialGauge::OnHeightChanged() {
  CPanel::OnHeightChanged();
  const int height = GetPaddedLayer().GetHeight();
  for (CLayer* needle : needles_) {
    needle->SetHeight(height);
    needle->SetRotationCentreY(height / 2);
  }
  text_.GetLayer().SetY(height * kValueTopPercent / 100);
}

}  // namespace gui
