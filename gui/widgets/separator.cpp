#include "gui/widgets/separator.h"

#include <algorithm>

namespace gui {

CSeparator::CSeparator(CLayer& parent)
    : CWidget(parent),
      line_(GetPaddedLayer()
                .AddView<CSeparatorLine>(CSeparatorLine::Kind::Band, Axis::Horizontal)
                .GetLayer()) {
  line_.SetForegroundColour(platform::kWhite);
}

void CSeparator::ApplyProperties(Properties properties) {
  CWidget::ApplyProperties(properties);
  const auto colour = PropertyOr<platform::Colour>(properties, PropertyId::TextColour, 0);
  line_.SetForegroundColour(colour != 0 ? colour : platform::kWhite);
  ReadProperty(properties, PropertyId::LineThickness, thickness_);
  OnWidthChanged();
  OnHeightChanged();
}

void CSeparator::OnWidthChanged() {
  CPanel::OnWidthChanged();
  line_.SetWidth(GetInnerWidth());
}

void CSeparator::OnHeightChanged() {
  CPanel::OnHeightChanged();
  const int height = GetInnerHeight();
  line_.SetY(std::max(std::min(height / 2, height - thickness_), 0));
  line_.SetHeight(thickness_);
}

}  // namespace gui
