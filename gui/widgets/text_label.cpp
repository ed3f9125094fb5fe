#include "gui/widgets/text_label.h"

#include <algorithm>

#include "gui/core/front_end.h"

namespace gui {
namespace {

constexpr int kDefaultTextWidth = 300;

}  // namespace

CTextLabel::CTextLabel(CLayer& parent)
    : CInteractiveWidget(parent), text_view_(GetPaddedLayer().AddView<CTextView>()) {
  text_view_.SetTextSize(ScaledY(kDefaultTextSize));
  CLayer& text_layer = text_view_.GetLayer();
  text_layer.SetAutoHeight(true);
  text_layer.SetWidth(kDefaultTextWidth);
  text_layer.SetForegroundColour(GetStyle().text[Look::Normal]);
}

void CTextLabel::SetText(std::u16string_view text) {
  SetValueKind(ValueKind::Text);
  Bind(std::u16string(text));
}

void CTextLabel::ApplyProperties(Properties properties) {
  CWidget::ApplyProperties(properties);
  if (const auto* property = FindProperty(properties, PropertyId::TextVerticalAlignment)) {
    text_view_.SetVerticalAlignment(property->AsEnum<VerticalAlignment>());
  }
  if (const auto* property = FindProperty(properties, PropertyId::TextHorizontalAlignment)) {
    text_view_.SetHorizontalAlignment(property->AsEnum<HorizontalAlignment>());
  }
  if (const auto* property = FindProperty(properties, PropertyId::FixedHeight)) {
    fixed_height_ = property->AsInt();
  }
  GetStyle().ApplyFontTo(text_view_);

  const CLayer& layer = GetLayer();
  CLayer& text_layer = text_view_.GetLayer();
  platform::Colour& background = GetStyle().background[Look::Normal];
  if (background != 0) {
    text_layer.SetFillColour(background);
  } else {
    background = layer.GetFillColour();
  }
  text_layer.SetAutoHeight(layer.GetAutoHeight());
  text_layer.SetAutoWidth(layer.GetAutoWidth());
  if (!layer.GetAutoHeight()) fixed_height_ = layer.GetHeight();
}

void CTextLabel::Bind(ItemValue value) {
  CWidget::Bind(std::move(value));
  if (!GetValue().IsEmpty()) ShowText(GetValueText());
  FitToText();
}

void CTextLabel::ShowText(const std::u16string& text) {
  CLayer& text_layer = text_view_.GetLayer();
  // With auto-height FitToText has the last word, and going by way of the fixed height would move
  // every row below this one twice.
  if (!text.empty() && fixed_height_ != 0 && !text_layer.GetAutoHeight()) {
    text_layer.SetHeight(fixed_height_);
    GetLayer().SetHeight(fixed_height_);
  }
  text_view_.SetText(text);
}

void CTextLabel::FitToText() {
  CLayer& layer = GetLayer();
  const CLayer& text_layer = text_view_.GetLayer();
  const CLayer& padded = GetPaddedLayer();
  const bool empty = GetText().empty();
  if (text_layer.GetAutoHeight()) {
    layer.SetHeight(empty ? 0
                          : std::max(text_layer.GetHeight() + 2 * padded.GetY(), fixed_height_));
  }
  if (text_layer.GetAutoWidth()) {
    layer.SetWidth(empty ? 0 : text_layer.GetWidth() + 2 * padded.GetX());
  }
}

void CTextLabel::RefreshAppearance() { ShowTextLook(GetLook(), text_view_.GetLayer()); }

void CTextLabel::OnClick(const PointerInput& /*input*/) {
  if (!IsEnabled()) return;
  RefreshAppearance();
  Report(ItemEventCode::LabelClicked);
}

void CTextLabel::OnWidthChanged() {
  CPanel::OnWidthChanged();
  CLayer& text_layer = text_view_.GetLayer();
  if (!text_layer.GetAutoWidth()) text_layer.SetWidth(GetPaddedLayer().GetWidth());
}

void CTextLabel::OnHeightChanged() {
  CPanel::OnHeightChanged();
  CLayer& text_layer = text_view_.GetLayer();
  if (!text_layer.GetAutoHeight()) text_layer.SetHeight(GetPaddedLayer().GetHeight());
}

}  // namespace gui
