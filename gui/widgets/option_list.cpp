#include "gui/widgets/option_list.h"

#include <algorithm>

#include "gui/core/application.h"
#include "gui/core/front_end.h"
#include "gui/widgets/option_markup.h"

namespace gui {
namespace {

using enum PropertyId;

// Between the list's edges and its rows.
constexpr int kFrame = 4;
constexpr int kDefaultIndent = 10;

struct ColourProperties {
  Look look;
  PropertyId text;
  PropertyId background;
};

constexpr ColourProperties kListColours[] = {
    {Look::Normal, ListTextColour, ListBackground},
    {Look::Focused, ListTextColourFocused, ListBackgroundFocused},
    {Look::Hover, ListTextColourHover, ListBackgroundHover}};
constexpr ColourProperties kItemColours[] = {
    {Look::Normal, ItemTextColour, ItemBackground},
    {Look::Focused, ItemTextColourFocused, ItemBackgroundFocused},
    {Look::Hover, ItemTextColourHover, ItemBackgroundHover},
    {Look::HoverFocused, ItemTextColourHoverFocused, ItemBackgroundHoverFocused}};

void OverrideColours(WidgetStyle& style, Properties properties,
                     std::span<const ColourProperties> overrides) {
  const auto take = [properties](PropertyId id, platform::Colour& colour) {
    if (const auto given = PropertyOr<platform::Colour>(properties, id, 0)) colour = given;
  };
  for (const auto& [look, text, background] : overrides) {
    take(text, style.text[look]);
    take(background, style.background[look]);
  }
}

}  // namespace

COptionList::COptionList(CLayer& parent, Role role)
    : CWidget(parent),
      role_(role),
      scroller_(GetPaddedLayer().AddView<CListScroller>(DragAxes::Vertical)) {
  CLayer& layer = GetLayer();
  layer.SetFill(true);
  layer.SetOutline(true);
  layer.SetGlow(true);
  SetBoxColours(platform::kWhite, platform::kBlack);
  scroller_.GetLayer().SetPosition(kFrame, kFrame);
  pattern_.indent = kDefaultIndent;
}

void COptionList::ApplyProperties(Properties properties) {
  CWidget::ApplyProperties(properties);
  SetBoxColours(PropertyOr<platform::Colour>(properties, OutlineColour, 0),
                PropertyOr<platform::Colour>(properties, FillColour, 0));
  ReadProperty(properties, ListAutoSize, fits_rows_);
  ReadProperty(properties, CancelOnOutsidePress, cancels_on_outside_press_);

  OverrideColours(GetStyle(), properties, kListColours);
  pattern_.style = GetStyle();
  OverrideColours(pattern_.style, properties, kItemColours);
  ReadProperty(properties, FixedHeight, pattern_.least_height);
  ReadProperty(properties, TextX, pattern_.indent);
  pattern_.corner_radius = std::max(GetBox().corner_radius - kFrame / 2, 0);
  BuildRows();
}

// Pages hand the list over again at every refresh.
void COptionList::SetItemList(ItemList list) {
  const auto* before = std::get_if<ChoiceList>(&GetItemList());
  const auto* after = std::get_if<ChoiceList>(&list);
  const bool same = before != nullptr && after != nullptr && before->options == after->options;
  CWidget::SetItemList(std::move(list));
  if (!same) BuildRows();
}

// The rows are placed here: a layout would go over all of them again for each one that is added.
void COptionList::BuildRows() {
  const auto* choices = std::get_if<ChoiceList>(&GetItemList());
  const size_t count = choices != nullptr ? CountListedOptions(*choices) : 0;
  CLayer& column = scroller_.GetScrolledLayer();
  for (; rows_.size() > count; rows_.pop_back()) column.RemoveChild(rows_.back()->GetLayer());
  if (committed_ >= count) committed_ = 0;
  if (highlighted_ >= count) highlighted_ = committed_;

  int bottom = 0;
  int page_height = 0;
  for (size_t index = 0; index < count; ++index) {
    if (index == rows_.size()) {
      rows_.push_back(&column.AddView<COptionRow>());
      rows_.back()->SetActivateCallback([this, index] { CommitChoice(index); });
    }
    COptionRow& row = *rows_[index];
    row.GetLayer().SetY(bottom);
    row.Show(choices->options[index], pattern_, column.GetWidth());
    row.SetHighlighted(highlight_shown_ && index == highlighted_);
    bottom += row.GetLayer().GetHeight();
    if (index < kPageSize) page_height = bottom;
  }
  column.SetHeight(bottom);
  if (fits_rows_ && page_height > 0) {
    GetLayer().SetHeight(page_height + 2 * (kFrame + GetPaddedLayer().GetY()));
  }
  RevealHighlightNow();
}

void COptionList::Bind(ItemValue value) {
  CWidget::Bind(std::move(value));
  const auto index = GetValue().AsNumber();
  if (GetValueKind() != ValueKind::Choice || !index || *index >= rows_.size()) return;
  // A refresh that brings nothing new leaves the highlight where the user has moved it.
  if (highlight_shown_ && *index == committed_) return;
  committed_ = *index;
  Highlight(committed_);
}

bool COptionList::OnAction(EngineAction action) {
  const size_t count = rows_.size();
  switch (action) {
    case EngineAction::Tab:
      return CWidget::OnAction(action);
    case EngineAction::Enter:
      if (count > 0) CommitChoice(highlighted_);
      return true;
    case EngineAction::Plus:
      if (count > 0) StepAndCommit((highlighted_ + 1) % count);
      return true;
    case EngineAction::Minus:
      if (count > 0) StepAndCommit((highlighted_ + count - 1) % count);
      return true;
    case EngineAction::Escape:
      Highlight(committed_);
      Cancel();
      return true;
    default:
      return Navigate(action);
  }
}

bool COptionList::Navigate(EngineAction action) {
  switch (action) {
    case EngineAction::Up:
      MoveHighlight(std::max<size_t>(highlighted_, 1) - 1);
      return true;
    case EngineAction::Down:
      MoveHighlight(highlighted_ + 1);
      return true;
    case EngineAction::PageUp:
      PageUp();
      return true;
    case EngineAction::PageDown:
      PageDown();
      return true;
    case EngineAction::Home:
      MoveHighlight(0);
      return true;
    case EngineAction::End:
      MoveHighlight(rows_.size());
      return true;
    default:
      return false;
  }
}

// Both go a page on from the nearest row that is not wholly in view.
void COptionList::PageUp() {
  for (size_t end = std::min(highlighted_ + 1, rows_.size()); end > 0; --end) {
    if (IsBeyond(end - 1, ScrollEdge::Start)) return MoveHighlight(end - std::min(end, kPageSize));
  }
}

void COptionList::PageDown() {
  for (size_t index = highlighted_; index < rows_.size(); ++index) {
    if (IsBeyond(index, ScrollEdge::End)) return MoveHighlight(index + kPageSize - 1);
  }
}

// A step commits even while the list does not take the focus, as in a combo box's drop-down.
void COptionList::StepAndCommit(size_t index) {
  const Ref<COptionList> self = this;  // The commit may take the list out of its page.
  committed_ = index;
  MoveHighlight(index);
  CLayer& layer = GetLayer();
  const bool focusable = layer.GetFocusable();
  layer.SetFocusable(true);
  CommitChoice(index);
  layer.SetFocusable(focusable);
}

void COptionList::CommitChoice(size_t index) {
  if (!HasCallback() || !GetLayer().GetFocusable() || !IsEnabled()) return;
  SetHighlightedIndex(index);
  if (role_ == Role::DropDown || !GetFrontEnd().IsPopupActive()) {
    return Report(ItemEventCode::Commit, index);
  }
  GetFrontEnd().ChooseInListPopup(static_cast<uint16_t>(index));
  GetGuiApplication().SetModalCloseFlag();
}

void COptionList::Cancel() {
  if (GetLayer().GetFocusable()) Report(ItemEventCode::Cancel);
}

void COptionList::OnReleasedElsewhere(const PointerInput& input) {
  const bool on_list = input.hit != nullptr && input.hit->IsInside(GetLayer());
  if (cancels_on_outside_press_ && !on_list) Cancel();
}

bool COptionList::IsBeyond(size_t index, ScrollEdge edge) const {
  const platform::Rect row = rows_[index]->GetLayer().GetBounds();
  const platform::Rect view = scroller_.GetLayer().GetBounds();
  return edge == ScrollEdge::Start ? row.top < view.top : row.bottom > view.bottom;
}

void COptionList::SetHighlightedIndex(size_t index) {
  rows_[highlighted_]->SetHighlighted(false);
  highlighted_ = index;
  rows_[highlighted_]->SetHighlighted(highlight_shown_);
}

void COptionList::ShowHighlight(bool shown) {
  highlight_shown_ = shown;
  if (!rows_.empty()) SetHighlightedIndex(highlighted_);
}

void COptionList::Highlight(size_t index) {
  if (index >= rows_.size()) return;
  SetHighlightedIndex(index);
  RevealHighlightNow();
}

// An index past the end means the last row.
void COptionList::MoveHighlight(size_t index) {
  if (rows_.empty()) return;
  SetHighlightedIndex(std::min(index, rows_.size() - 1));
  scroller_.StopGliding();
  StopSlide();
  for (const ScrollEdge edge : {ScrollEdge::Start, ScrollEdge::End}) {
    if (!IsBeyond(highlighted_, edge)) continue;
    return ScrollIntoView(scroller_.GetScrolledLayer(), rows_[highlighted_]->GetLayer(),
                          scroller_.GetLayer(), 0, Axis::Vertical, edge);
  }
}

void COptionList::RevealHighlightNow() {
  if (rows_.empty()) return;
  scroller_.StopGliding();
  StopSlide();
  CLayer& column = scroller_.GetScrolledLayer();
  const CLayer& row = rows_[highlighted_]->GetLayer();
  const int view = scroller_.GetLayer().GetHeight();
  const int y = std::min(column.GetY(), view - row.GetY() - row.GetHeight());
  column.SetY(std::min(std::max({y, -row.GetY(), view - column.GetHeight()}), 0));
}

void COptionList::OnFocusIn() {
  CWidget::OnFocusIn();
  ShowHighlight(true);
}

void COptionList::OnFocusOut() {
  CWidget::OnFocusOut();
  ShowHighlight(false);
}

void COptionList::OnWidthChanged() {
  CPanel::OnWidthChanged();
  const int width = GetInnerWidth() - 2 * kFrame;
  if (width == scroller_.GetLayer().GetWidth()) return;
  scroller_.GetLayer().SetWidth(width);
  scroller_.GetScrolledLayer().SetWidth(width);
  BuildRows();
}

void COptionList::OnHeightChanged() {
  CPanel::OnHeightChanged();
  scroller_.GetLayer().SetHeight(GetInnerHeight() - 2 * kFrame);
  RevealHighlightNow();
}

}  // namespace gui
