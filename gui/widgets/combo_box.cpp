/*
 * Shows one option of a choice list in a box, and opens the list itself as a separate view in a
 * top-level layer. Bind settles the index, ShowOption turns that option into text and colours,
 * Arrange gives the text its room and ShowText cuts it to fit; RefreshAppearance then colours the
 * box. ApplyProperties keeps the properties meant for the list until OpenList hands them over. A
 * choice comes back from the list through OnListEvent, or from the keys through Step, and both
 * report a Commit.
 */
#include "gui/widgets/combo_box.h"

#include <algorithm>
#include <utility>

#include "gui/core/front_end.h"
#include "gui/input/focus_chain.h"
#include "gui/input/pointer_dispatcher.h"
#include "gui/scene/root_view.h"
#include "gui/widgets/option_list.h"
#include "gui/widgets/option_markup.h"
#include "gui/widgets/page_container.h"
#include "platform/graphics/canvas.h"

namespace gui {
namespace {

using enum PropertyId;
using platform::Rect;

constexpr int kDefaultArrowSize = 24;
// A row of the list is this much lower than the box.
constexpr int kRowSaving = 4;
constexpr int kGapBelow = 2;
constexpr int kGapAbove = 6;

// Handed on to the list as they stand; its fill and outline are worked out in
// CollectListProperties.
constexpr PropertyId kSharedWithList[] = {
    Font, TextSize, TextColourDisabled, FixedHeight, CornerRadius, BoxInset, BoxGlow};

// Of whole pixels, which keeps it sharp and away from the rasteriser.
void PaintChevron(platform::Canvas& canvas, const Rect& area, platform::Colour colour) {
  constexpr int kStroke = 2;
  // Draws one column per pixel, lower towards the middle, so that it points down. In an area of 24
  // by 24 at the origin the arm is 4 and the tip 13: the columns run from x 8 to 16, starting at y
  // 9 on the outside and 13 in the centre.
  const int arm = std::max(std::min(area.Width(), area.Height()) / 6, kStroke);
  const int x = (area.left + area.right) / 2;
  const int tip = (area.top + area.bottom + arm - kStroke) / 2;
  for (int dx = -arm; dx <= arm; ++dx) {
    canvas.DrawRect(Rect::At(x + dx, tip - std::max(dx, -dx), 1, kStroke), {.colour = colour});
  }
}

// The layer in which the pointer finds whatever can be pressed at present.
CLayer& TopLevelOf(const CLayer& layer) {
  CLayer* root = GetPointerDispatcher().GetRootLayer();
  // A box outside the dispatcher's root, or without such a root, falls back on the root view.
  return root != nullptr && layer.IsInside(*root) ? *root : GetRootView().GetLayer();
}

}  // namespace

CComboBox::CComboBox(CLayer& parent)
    : CInteractiveWidget(parent),
      text_(GetPaddedLayer().AddView<CTextView>()),
      arrow_(GetPaddedLayer().AddLayer()) {
  text_.SetTextSize(ScaledY(kDefaultTextSize));
  text_.SetVerticalAlignment(VerticalAlignment::Middle);
  text_.SetMultiLine(false);
  text_.SetWordWrap(false);
  text_.GetLayer().SetForegroundColour(GetStyle().text[Look::Normal]);
  arrow_.SetSize(ScaledX(kDefaultArrowSize), ScaledY(kDefaultArrowSize));
  SetBoxColours(platform::kWhite, 0);
  GetLayer().SetFill(true);
  GetLayer().SetOutline(true);
  GetLayer().SetGlow(true);
}

CComboBox::~CComboBox() = default;

COptionList* CComboBox::GetOpenList() const { return list_.get(); }

void CComboBox::ApplyProperties(Properties properties) {
  CWidget::ApplyProperties(properties);
  ReadProperty(properties, BoxOutline, has_outline_);
  ReadProperty(properties, BoxGlow, has_glow_);
  ReadProperty(properties, KeepInside, keeps_inside_);
  // A size that is not given stays as it was, while the text settings below return to their
  // defaults.
  arrow_.SetSize(PropertyOr(properties, DropButtonWidth, arrow_.GetWidth()),
                 PropertyOr(properties, DropButtonHeight, arrow_.GetHeight()));

  GetStyle().ApplyFontTo(text_);
  text_.SetVerticalAlignment(
      PropertyOr(properties, TextVerticalAlignment, VerticalAlignment::Middle));
  text_.SetRightInset(PropertyOr(properties, TextRightInset, 0));
  text_.GetLayer().SetX(PropertyOr(properties, TextX, 0));
  text_.GetLayer().SetFillColour(GetStyle().background[Look::Normal]);

  // Needs the inner height, and must come after the base class has applied the properties.
  CollectListProperties(properties);
  Arrange();
}

void CComboBox::CollectListProperties(Properties properties) {
  // The list follows a box that has been given colours, as long as it would hide the page.
  const auto fill = PropertyOr<platform::Colour>(properties, FillColour, 0);
  // Built anew on each call, so nothing is left from an earlier one. The derived values come first
  // and the records from the properties follow in their own order, so a FixedHeight given to the
  // box stands behind the derived one.
  list_properties_ = {{FillColour, platform::AlphaOf(fill) == platform::kOpaque ? fill : 0},
                      {OutlineColour, PropertyOr<platform::Colour>(properties, OutlineColour, 0)},
                      {FixedHeight, GetInnerHeight() - ScaledY(kRowSaving)}};
  for (const PropertyRecord& property : properties) {
    const PropertyId id = property.Id();
    if (id == DropDownFill) list_properties_.emplace_back(FillColour, property.AsColour());
    if (id == DropDownOutline) list_properties_.emplace_back(OutlineColour, property.AsColour());
    // The range rests on the order of PropertyId: an id placed between these two is passed to the
    // list as well.
    if ((id >= ListTextColour && id <= ItemBackgroundHoverFocused) ||
        std::count(std::begin(kSharedWithList), std::end(kSharedWithList), id) != 0) {
      list_properties_.push_back(property);
    }
  }
}

void CComboBox::Arrange() {
  const int margin = GetLayer().GetMarginX();
  // With an inner width of 200, a margin of 4 and an arrow of 24, the arrow starts at 172, and a
  // text that starts at 0 is 172 wide.
  arrow_.SetPosition(GetInnerWidth() - margin - arrow_.GetWidth(),
                     (GetInnerHeight() - arrow_.GetHeight()) / 2);
  CLayer& text = text_.GetLayer();
  // A status display has no arrow, so its text may use the whole width.
  const int end = status_display_ ? GetInnerWidth() : arrow_.GetX();
  text.SetSize(end - text.GetX(), GetInnerHeight());
  // Comes last, because where the text is cut depends on the width just set.
  ShowText();
}

void CComboBox::ShowText() {
  // The whole text goes in first so that it can be measured, and is replaced only if it proves too
  // wide.
  text_.SetText(option_text_);
  const TextBox& box = text_.GetTextBox();
  const int width = text_.GetLayer().GetWidth();
  // With colour escapes the box's indexes are not those of the text.
  if (box.GetTextWidth() <= width || box.GetText().size() != option_text_.size()) return;
  // Leaves one text size of room for the ellipsis: at a width of 172 and a size of 18, the text is
  // cut at 154.
  const size_t kept = box.IndexAtX(TextBox::Rounding::Before, 0, width - text_.GetTextSize());
  text_.SetText(option_text_.substr(0, kept) + u'\u2026');
}

void CComboBox::OnWidthChanged() {
  CPanel::OnWidthChanged();
  Arrange();
}

void CComboBox::OnHeightChanged() {
  CPanel::OnHeightChanged();
  Arrange();
}

void CComboBox::SetItemList(ItemList list) {
  // The open list gets its copy first, as the next line moves the items away.
  if (list_) list_->SetItemList(list);
  CWidget::SetItemList(std::move(list));
}

void CComboBox::Bind(ItemValue value) {
  CWidget::Bind(std::move(value));
  if (list_) list_->Bind(GetValue());
  // A value of another kind, or one without a number, counts as option 0. An index beyond the
  // options changes nothing in the box.
  const uint64_t index =
      GetValueKind() == ValueKind::Choice ? GetValue().AsNumber().value_or(0) : 0;
  const auto* choices = std::get_if<ChoiceList>(&GetItemList());
  if (choices == nullptr || index >= choices->options.size()) return;
  index_ = index;
  ShowOption(*choices);
  RefreshAppearance();
}

void CComboBox::ShowOption(const ChoiceList& choices) {
  // The list's own text goes before that of the option, but a coloured option replaces both with
  // the text inside its markup.
  std::u16string_view text = choices.own_text.empty() ? choices.options[index_] : choices.own_text;
  const auto coloured = ParseColouredOption(choices.options[index_]);
  // Markup without text leaves the former text and colours on show.
  if (coloured && coloured->text.empty()) return;
  markup_colour_.reset();
  markup_fill_.reset();
  if (coloured) {
    text = coloured->text;
    markup_colour_ = coloured->colour;
    markup_fill_ = coloured->background;
  }

  const auto status =
      GetValueKind() == ValueKind::Choice ? ParseOptionStatusHeader(choices) : std::nullopt;
  // A status overrides the text colour of the markup, but not its fill.
  if (status) markup_colour_ = status->colour;
  std::u16string shown = status ? status->LaidOver(text) : std::u16string(text);
  // Spares the arranging if neither the text nor its width would change. New colours still take
  // effect, since Bind refreshes the appearance afterwards.
  if (shown == option_text_ && status_display_ == status.has_value()) return;
  option_text_ = std::move(shown);
  status_display_ = status.has_value();
  Arrange();
}

void CComboBox::SetState(WidgetState state) {
  if (state != WidgetState::Normal) CloseList();
  CInteractiveWidget::SetState(state);
}

// A coloured option takes every look's text colour and the box fill of all but the hover and the
// disabled look; a status takes the text colour of the plain looks only.
platform::Colour CComboBox::TextColourOf(Look look) const {
  const bool marked = look != Look::Disabled && (look != Look::HoverFocused || !status_display_);
  return marked && markup_colour_ ? *markup_colour_ : GetStyle().text[look];
}

platform::Colour CComboBox::FillColourOf(Look look) const {
  const bool marked = look != Look::Disabled && look != Look::Hover;
  return marked && markup_fill_ ? *markup_fill_ : GetStyle().fill[look];
}

// For the text, a look counts only if it has a colour.
Look CComboBox::GetShownLook() const {
  // Tried in the order disabled, hover, focused, normal, and a look without a colour gives way to
  // the next. A box both hovered and focused shows HoverFocused if that has a colour, else Hover,
  // and Focused only if Hover has none.
  if (GetLook() == Look::Disabled && TextColourOf(Look::Disabled) != 0) return Look::Disabled;
  if (IsHovered() && TextColourOf(Look::Hover) != 0) {
    return IsFocused() && TextColourOf(Look::HoverFocused) != 0 ? Look::HoverFocused : Look::Hover;
  }
  return IsFocused() && TextColourOf(Look::Focused) != 0 ? Look::Focused : Look::Normal;
}

// The box follows the look in force even when the text keeps another look's colour.
void CComboBox::RefreshAppearance() {
  const Look look = GetLook();
  const platform::Colour colour = TextColourOf(GetShownLook());
  CLayer& text = text_.GetLayer();
  // If even the normal look has no colour, the text keeps its present one.
  if (colour != 0) text.SetForegroundColour(colour);
  SetBoxColours(GetStyle().outline[look], FillColourOf(look));
  GetLayer().SetOutline(has_outline_ && !status_display_);
  GetLayer().SetGlow(has_glow_ && !status_display_);

  // The call also puts the picture on the arrow, so the normal look is tried only when the look in
  // force has none.
  const bool has_picture = ShowArrowPicture(look) || ShowArrowPicture(Look::Normal);
  arrow_.SetImageVisible(has_picture && !status_display_);
  // The chevron stands in for a missing picture and takes the text's colour, which must therefore
  // be set by now. 0 means that none is drawn.
  const platform::Colour drawn = has_picture || status_display_ ? 0 : text.GetForegroundColour();
  if (std::exchange(drawn_arrow_colour_, drawn) != drawn) GetLayer().Invalidate();
}

bool CComboBox::ShowArrowPicture(Look look) {
  return GetStyle().icon[look].ShowOn(arrow_) || GetStyle().image[look].ShowOn(arrow_);
}

void CComboBox::Paint(platform::Canvas& canvas) {
  CPanel::Paint(canvas);
  if (drawn_arrow_colour_ == 0) return;
  const CLayer& layer = GetLayer();
  // Bounds are absolute, while the canvas is drawn on from the layer's own corner.
  PaintChevron(canvas, arrow_.GetBounds().Moved(-layer.GetAbsoluteX(), -layer.GetAbsoluteY()),
               drawn_arrow_colour_);
}

void CComboBox::Activate() {
  if (list_) {
    CloseList();
  } else {
    OpenList();
  }
}

void CComboBox::OnClick(const PointerInput& /*input*/) {
  if (!IsEnabled()) return;
  if (!IsFocused()) GuiSetFocus(&GetLayer());  // The list hears the keys through the box.
  Activate();
}

void CComboBox::OnReleasedElsewhere(const PointerInput& input) {
  // A release inside the list leaves it open, so that the list can deal with it.
  if (list_ && input.hit != nullptr && !input.hit->IsInside(list_->GetLayer())) CloseList();
}

bool CComboBox::OnAction(EngineAction action) {
  // While closed, Plus and Minus change the option directly. While open, the keys go to the list,
  // except that Left and Right close it and Tab is left to the base class.
  if (!list_) {
    if (action != EngineAction::Plus && action != EngineAction::Minus)
      return ActivateOnEnter(action);
    Step(action);
    return true;
  }
  if (action == EngineAction::Left || action == EngineAction::Right) {
    CloseList();
    return true;
  }
  return action == EngineAction::Tab ? CWidget::OnAction(action) : list_->OnAction(action);
}

void CComboBox::Step(EngineAction action) {
  const auto* choices = std::get_if<ChoiceList>(&GetItemList());
  const size_t count = choices != nullptr ? CountListedOptions(*choices) : 0;
  if (count == 0 || !IsEnabled()) return;
  // An index beyond the listed options starts from 0.
  const size_t from = index_ < count ? index_ : 0;
  // Adding count - 1 steps back without going below zero, as the type is unsigned: of 4 options,
  // Minus at 0 gives 3. The text is not touched here; it follows when a value is bound.
  index_ = (from + (action == EngineAction::Plus ? 1 : count - 1)) % count;
  Report(ItemEventCode::Commit, index_);
}

void CComboBox::OpenList() {
  const auto* choices = std::get_if<ChoiceList>(&GetItemList());
  // A removed box must not open a list, since OnRemoved has already had its turn to close it.
  if (list_ || choices == nullptr || choices->options.empty() || GetLayer().IsRemoved()) return;

  auto& list = TopLevelOf(GetLayer()).AddView<COptionList>(COptionList::Role::DropDown);
  list_ = &list;
  list.GetLayer().SetFreePosition(true);
  list.GetLayer().SetWidth(GetLayer().GetWidth());
  list.ApplyProperties(list_properties_);
  list.ReportTo([this](ItemEvent& event) { OnListEvent(event); });
  list.SetFocusable(true);
  list.SetItemList(GetItemList());
  list.SetValueKind(ValueKind::Choice);
  list.Bind(index_);
  list.ShowHighlight(true);
  // Placed once it has its properties and items, because PlaceList reads its height.
  PlaceList(list.GetLayer());
  // CloseList sets this back, so the two calls must stay paired.
  SetPageSlideIdle(false);
}

// Below the box, or above it when it would reach out of the container around the box's row. It
// never leaves the screen: on the side with more room it is made shorter.
void CComboBox::PlaceList(CLayer& list) const {
  const Rect box = GetLayer().GetBounds();
  const Rect screen = GetRootView().GetLayer().GetBounds();
  const int below = box.bottom + ScaledY(kGapBelow);
  const int above = box.top - ScaledY(kGapAbove);
  const int room_below = screen.bottom - below;
  const int room_above = above - screen.top;
  const int height = list.GetHeight();

  // The first ancestor with a delegate is taken as the row, and the next one up as the container.
  const CLayer* row = GetLayer().FindAncestorWithDelegate();
  const CLayer* container = row != nullptr ? row->FindAncestorWithDelegate() : nullptr;
  const bool overhangs = container != nullptr && below + height > container->GetBounds().bottom;
  // Goes upward only if there is room above for the whole list, or at least as much as below. With
  // a screen from 0 to 600, a box from 540 to 570, gaps of 2 and 6 and a list 100 high, 28 are
  // left below and 534 above, so an overhanging list goes up and starts at 434.
  const bool upward = keeps_inside_ && overhangs && room_above >= std::min(height, room_below);

  // Must come before the position, which is reckoned from the shortened height when the list goes
  // upward.
  list.SetHeight(std::min(height, upward ? room_above : room_below));
  const CLayer& parent = *list.GetParent();
  list.SetPosition(box.left - parent.GetAbsoluteX(),
                   (upward ? above - list.GetHeight() : below) - parent.GetAbsoluteY());
}

void CComboBox::CloseList() {
  if (!list_) return;
  // Cleared before the list is removed, so that a further CloseList during the removal returns at
  // once.
  CLayer& list = std::exchange(list_, {})->GetLayer();
  if (CLayer* parent = list.GetParent()) parent->RemoveChild(list);
  SetPageSlideIdle(true);
}

void CComboBox::OnListEvent(ItemEvent& event) {
  // Any event from the list closes it, but only a Commit is passed on.
  CloseList();
  if (event.code == ItemEventCode::Commit) Report(event);
}

void CComboBox::OnFocusOut() {
  CloseList();
  CInteractiveWidget::OnFocusOut();
}

void CComboBox::OnRemoved() {
  CWidget::OnRemoved();
  // The list hangs in a top-level layer and not under the box, so it would stay behind if it were
  // not closed here.
  CloseList();
}

}  // namespace gui
