#include "gui/widgets/labeled_image.h"

#include "gui/core/front_end.h"

namespace gui {
namespace {

constexpr int kLabelTextSize = 9;
// A centred label leaves this much more room on its right, where the pictures have their shadow.
constexpr int kShadowWidth = 3;

}  // namespace

CLabeledImage::CLabeledImage(CLayer& parent)
    : CImageView(parent), label_(GetPaddedLayer().AddView<CTextView>()) {
  label_.SetTextSize(ScaledY(kLabelTextSize));
  label_.SetHorizontalAlignment(HorizontalAlignment::Centre);
  label_.GetLayer().SetAutoSize(true);
  label_.GetLayer().SetForegroundColour(platform::kWhite);
}

void CLabeledImage::ApplyProperties(Properties properties) {
  CImageView::ApplyProperties(properties);
  ReadProperty(properties, PropertyId::LabelX, label_position_.x);
  ReadProperty(properties, PropertyId::LabelY, label_position_.y);
  GetStyle().ApplyFontTo(label_);
  CLayer& layer = label_.GetLayer();
  layer.SetForegroundColour(platform::kWhite);  // Whatever the text colour: it is on a picture.
  layer.SetFillColour(GetStyle().background[Look::Normal]);
}

void CLabeledImage::Bind(ItemValue value) {
  CWidget::Bind(std::move(value));
  const std::u16string* text = GetValue().AsText();
  label_.SetText(text != nullptr ? *text : u"");

  CLayer& layer = label_.GetLayer();
  if (label_position_ != kCentred) return layer.SetPosition(label_position_.x, label_position_.y);
  layer.SetPosition((GetInnerWidth() - kShadowWidth) / 2 - layer.GetWidth() / 2,
                    GetInnerHeight() / 2 - layer.GetHeight() / 2);
}

}  // namespace gui
