#include "gui/widgets/row_container.h"

#include <algorithm>
#include <utility>

#include "gui/core/front_end.h"
#include "gui/input/focus_chain.h"

namespace gui {
namespace {

// Above and below the highlight, so that those of neighbouring rows do not touch.
constexpr int kHighlightGap = 3;

platform::Point Scaled(platform::Point point) { return {ScaledX(point.x), ScaledY(point.y)}; }

}  // namespace

CRowContainer::CRowContainer(CLayer& parent)
    : CWidget(parent), highlight_(GetPaddedLayer().AddLayer()), row_(GetPaddedLayer().AddLayer()) {
  GetPaddedLayer().SetClip(false);  // Drop-down lists reach beyond the row.
  highlight_.SetY(kHighlightGap);
  row_.SetLayout(layout_);
}

void CRowContainer::ApplyProperties(Properties properties) {
  CWidget::ApplyProperties(properties);
  if (const auto* mode = FindProperty(properties, PropertyId::RowMode)) {
    mode_ = mode->AsEnum<RowMode>();
  }
  layout_->SetStart(Scaled(GetStyle().metrics.start));
  layout_->SetSpacing(Scaled(GetStyle().metrics.spacing));
  layout_->SetFlow(mode_ == RowMode::ArrowsFromEnd ? CRowLayout::Flow::FromEnd
                                                   : CRowLayout::Flow::FromStart);
  row_.Layout();

  if (GetLayer().GetAutoHeight() && !row_.GetAutoHeight()) {
    row_.SetAutoHeight(true);
    // At once, not at the end of the pass: a list that is being filled then places its rows once.
    layout_->SetExtentObserver([row = WeakRef(this)] {
      if (row) row->OnHeightChanged();
    });
  }
  OnYChanged();
  OnHeightChanged();
}

void CRowContainer::OnYChanged() { highlight_.SetY(GetPaddedLayer().GetY() + kHighlightGap); }

void CRowContainer::OnWidthChanged() {
  CPanel::OnWidthChanged();
  row_.SetWidth(GetPaddedLayer().GetWidth());
  highlight_.SetWidth(GetPaddedLayer().GetWidth());
}

void CRowContainer::OnHeightChanged() {
  CLayer& padded = GetPaddedLayer();
  const int extent = layout_->GetExtent();
  if (!row_.GetAutoHeight()) {
    CPanel::OnHeightChanged();
    row_.SetHeight(padded.GetHeight());
  } else if (std::exchange(applied_extent_, extent) != extent) {
    padded.SetHeight(extent);
    row_.SetHeight(extent);
  }
  highlight_.SetHeight(std::max(padded.GetHeight() - 2 * kHighlightGap, 0));
}

void CRowContainer::HandleEvent(LayerEvent event) {
  switch (event) {
    case LayerEvent::Reordered:
      if (RelinkAmongSiblings()) GetLayer().PostEvent(event);
      return;
    case LayerEvent::Left:
      return MoveFocusOrPassOn(event, Direction::Backward, mode_ != RowMode::NoKeys);
    case LayerEvent::Right:
      return MoveFocusOrPassOn(event, Direction::Forward, mode_ != RowMode::NoKeys);
    case LayerEvent::Tab:
      return MoveFocusOrPassOn(event, Direction::Forward, mode_ == RowMode::ArrowsAndTab);
    case LayerEvent::FocusGained:
      return OnFocusEntered();
    case LayerEvent::FocusLost:
      return OnFocusLeft();
    case LayerEvent::PointerEntered:
      return ShowHighlight();
    case LayerEvent::PointerLeft:
      if (!holds_focus_) HideHighlight();
      return;
    default:
      return GetLayer().PostEvent(event);
  }
}

void CRowContainer::MoveFocusOrPassOn(LayerEvent key, Direction direction, bool moves) {
  if (!moves) return GetLayer().PostEvent(key);
  GuiSetFocus(FindFocusableWrapping(GetLayer(), direction));
}

// The owner hears last, because it may move the focus again.
void CRowContainer::OnFocusEntered() {
  holds_focus_ = true;
  ShowHighlight();
  RecordFocusPath();
  Report(ItemEventCode::RowFocus);
}

void CRowContainer::OnFocusLeft() {
  holds_focus_ = false;
  HideHighlight();
  GetLayer().PostEvent(LayerEvent::FocusLost);
  Report(ItemEventCode::RowFocus, kRowFocusLost);
}

void CRowContainer::ShowHighlight() {
  const WidgetStyle& style = GetStyle();
  if (HighlightsWithBox()) {
    const Look look = holds_focus_ ? Look::Focused : Look::Hover;
    SetBoxColours(style.outline[look], style.fill[look]);
    GetLayer().SetOutline(holds_focus_);
    return GetLayer().SetFill(true);
  }
  if (style.image[Look::Focused].ShowOn(GetLayer())) return GetLayer().SetImageVisible(true);

  const bool hover = !holds_focus_ && style.background[Look::Hover] != 0;
  const platform::Colour colour = style.background[hover ? Look::Hover : Look::Focused];
  if (colour != 0) highlight_.SetFillColour(colour);
}

void CRowContainer::HideHighlight() {
  if (HighlightsWithBox()) {
    GetLayer().SetOutline(false);
    return GetLayer().SetFill(false);
  }
  if (GetStyle().image[Look::Focused].IsSet()) GetLayer().SetImageVisible(false);
  highlight_.SetFillColour(platform::kTransparent);
}

}  // namespace gui
