/*
 * Gives widgets their common behaviour: properties go into a style and onto the layer, and the
 * state, hover and focus flags choose the look whose colours are shown. Focus changes and
 * navigation keys leave the widget as layer events, through which containers learn of them, while
 * item events go to the owner's callback through Report. The focus anchor in the focus chain is
 * shared by widgets and containers, each of which sets it before it posts FocusGained. Scrolling
 * moves a layer either at once or by a short slide, of which a widget has one at a time.
 */
#include "gui/widgets/widget.h"

#include <utility>

#include "gui/core/application.h"
#include "gui/input/focus_chain.h"
#include "gui/motion/interpolate.h"
#include "gui/scene/root_view.h"
#include "gui/widgets/navigation.h"
#include "gui/widgets/value_text.h"

namespace gui {
namespace {

using platform::Point;

constexpr CPanel::Box kBareBox{.fill = 0, .outline = 0, .corner_radius = 0, .inset = 3};
constexpr uint32_t kSlideMilliseconds = 100;

// The position that moving needs for the item's edge to meet the viewport's, less the margin. Only
// the axis asked for changes. With the viewport's bottom at 300, a margin of 10 and the item's
// bottom at 350, moving goes up by 60.
Point ScrolledPosition(const CLayer& moving, const CLayer& item, const CLayer& viewport, int margin,
                       Axis axis, ScrollEdge edge) {
  const platform::Rect from = item.GetBounds();
  const platform::Rect to = viewport.GetBounds().Inset(margin);
  const bool start = edge == ScrollEdge::Start;
  if (axis == Axis::Vertical) {
    return {moving.GetX(), moving.GetY() + (start ? to.top - from.top : to.bottom - from.bottom)};
  }
  return {moving.GetX() + (start ? to.left - from.left : to.right - from.right), moving.GetY()};
}

}  // namespace

struct CWidget::Slide {
  void Step(double eased) const {
    const Point position = Interpolate(from, to, eased);
    // The layer is held weakly and may be gone before the slide ends.
    if (layer) layer->SetPosition(position.x, position.y);
  }

  WeakRef<CLayer> layer;
  Point from;
  Point to;
  // The step callback keeps a pointer to this Slide, so a Slide must stay at its address; SlideTo
  // creates it on the heap.
  CAnimation animation{{.duration = kSlideMilliseconds, .easing = EaseInCubic},
                       {.step = [this](double eased) { Step(eased); }}};
};

CWidget::CWidget(CLayer& parent) : CPanel(parent, kBareBox, {0, 0}) {
  CLayer& layer = GetLayer();
  layer.SetPointerTarget(true);
  layer.SetFill(false);
  layer.SetOutline(false);
  layer.SetGlow(false);
}

CWidget::~CWidget() = default;

void CWidget::ApplyProperties(Properties properties) {
  // The font and the picture files, except that of the Disabled look, do not outlast a new set of
  // properties that leaves them out. Other style values are not reset here.
  style_.font.reset();
  for (const Look look : kLooks) {
    if (look != Look::Disabled) style_.image[look].file.reset();
  }
  for (const PropertyRecord& property : properties) {
    // The style comes first, because ApplyToLayer shows a picture out of style_.image.
    style_.Apply(property);
    ApplyToLayer(property);
  }
}

void CWidget::ApplyToLayer(const PropertyRecord& property) {
  CLayer& layer = GetLayer();
  CLayer& padded = GetPaddedLayer();
  switch (property.Id()) {
    case PropertyId::X:
      return layer.SetX(property.AsInt());
    case PropertyId::Y:
      return layer.SetY(property.AsInt());
    case PropertyId::Width:
      return layer.SetWidth(property.AsInt());
    case PropertyId::Height:
      return layer.SetHeight(property.AsInt());
    case PropertyId::MarginX:
      layer.SetMarginX(property.AsInt());
      // The padded layer gets the margin and is also moved by it, which leaves the gap on the
      // left; MarginY does the same at the top.
      padded.SetMarginX(property.AsInt());
      return padded.SetX(property.AsInt());
    case PropertyId::MarginY:
      layer.SetMarginY(property.AsInt());
      padded.SetMarginY(property.AsInt());
      return padded.SetY(property.AsInt());
    case PropertyId::AutoHeight:
      return layer.SetAutoHeight(property.AsFlag());
    case PropertyId::AutoWidth:
      return layer.SetAutoWidth(property.AsFlag());
    case PropertyId::AutoSize:
      return layer.SetAutoSize(property.AsFlag());
    case PropertyId::TextColour:
      return layer.SetForegroundColour(property.AsColour());
    case PropertyId::Background:
      return layer.SetFillColour(property.AsColour());
    case PropertyId::Alpha:
      return layer.SetAlpha(property.AsByte());
    case PropertyId::Focusable:
      return layer.SetFocusable(property.AsFlag());
    case PropertyId::FocusMarkTracking:
      return layer.SetFocusMarkTracking(property.AsFlag());
    case PropertyId::KeyRedirect:
      return layer.SetKeyRedirect(property.AsFlag());
    case PropertyId::BoxFill:
      return layer.SetFill(property.AsFlag());
    case PropertyId::BoxOutline:
      return layer.SetOutline(property.AsFlag());
    case PropertyId::BoxGlow:
      return layer.SetGlow(property.AsFlag());
    case PropertyId::OutlineColour:
      return SetBoxColours(property.AsColour(), 0);
    case PropertyId::FillColour:
      return SetBoxColours(0, property.AsColour());
    case PropertyId::CornerRadius:
    case PropertyId::BoxInset: {
      // The box is set as a whole, so the current one is copied to keep its other fields.
      Box box = GetBox();
      (property.Id() == PropertyId::BoxInset ? box.inset : box.corner_radius) = property.AsInt();
      return SetBox(box);
    }
    default:
      if (const auto look = LookOfImageProperty(property.Id())) style_.image[*look].ShowOn(layer);
  }
}

void CWidget::SetCallbackContext(ItemContext* context) {
  context_ = context;
  // Lets Report tell a context that has gone away, which silences the callback, from one that was
  // never given, where the callback runs with null.
  had_context_ = context != nullptr;
}

void CWidget::ReportTo(std::function<void(ItemEvent&)> owner) {
  // The adapter drops the context, as the owner needs only the event.
  callback_ = [owner = std::move(owner)](ItemContext*, ItemEvent& event) { owner(event); };
  is_part_ = true;
}

NumericDisplay CWidget::GetNumericDisplay() const {
  // Limits in the item list decide the display; without them the signedness of the kind does.
  if (const auto* limits = std::get_if<NumberLimits>(&item_list_)) return limits->display;
  return IsSigned(value_kind_) ? NumericDisplay::SignedDecimal : NumericDisplay::UnsignedDecimal;
}

std::u16string CWidget::GetValueText() const {
  return ValueToText(value_, value_kind_, GetNumericDisplay());
}

// A disabled widget stays visible; only Normal enables the layer.
void CWidget::SetState(WidgetState state) {
  state_ = state;
  GetLayer().SetVisible(state != WidgetState::Hidden);
  GetLayer().SetEnabled(state == WidgetState::Normal);
}

void CWidget::UpdateFocusEntry() {
  if (GetLayer().GetFocusable()) GuiAddFocusable(GetLayer(), IsEnabled());
}

Look CWidget::GetLook() const {
  return ChooseLook(state_ == WidgetState::Disabled, hovered_, focused_);
}

// Unlike GetLook, it treats a dimmed widget as disabled and a selected one as focused.
Look CWidget::GetMarkedLook() const {
  return ChooseLook(state_ == WidgetState::Disabled || dimmed_, hovered_, focused_ || IsSelected());
}

void CWidget::RefreshAppearance() {
  const Look look = GetLook();
  SetBoxColours(style_.outline[look], style_.fill[look]);
}

// A colour of 0 means that the look has none. The text then keeps the colour it had, but Normal
// sets its background even when that is 0, or the background of the look before would remain.
void CWidget::ShowTextLook(Look look, CLayer& text_layer) {
  if (style_.text[look] != 0) text_layer.SetForegroundColour(style_.text[look]);
  if (style_.background[look] != 0 || look == Look::Normal) {
    GetLayer().SetFillColour(style_.background[look]);
  }
}

void CWidget::OnPointerOver(const PointerInput& /*input*/) {
  // Only the first call after the pointer came in goes further; later moves over the widget post
  // nothing.
  if (std::exchange(hovered_, true)) return;
  GetLayer().PostEvent(LayerEvent::PointerEntered);
  ShowHandCursor(HasActiveItem());
}

void CWidget::OnPointerLeave(const PointerInput& /*input*/) {
  hovered_ = false;
  GetLayer().PostEvent(LayerEvent::PointerLeft);
  ShowHandCursor(false);
}

void CWidget::ShowHandCursor(bool hand) {
  // The wish is recorded even while no screen is open, but the root view is only used when one is.
  if (std::exchange(shows_hand_, hand) == hand || !IsScreenOpen()) return;
  GetRootView().SetCursorShape(hand ? CursorShape::Hand : CursorShape::Arrow);
}

// Does not move the focus itself. The action becomes an event such as LayerEvent::Up, which
// CVerticalListContainer turns back into an action. False means that it was no navigation key.
bool CWidget::OnAction(EngineAction action) {
  const auto event = NavigationEventOf(action);
  if (event) GetLayer().PostEvent(*event);
  return event.has_value();
}

void CWidget::OnFocusIn() {
  focused_ = true;
  // Set before the event is posted, because RecordFocusPath reads the anchor when a container
  // handles FocusGained.
  GetFocusChain().SetFocusAnchor(&GetLayer());
  GetLayer().PostEvent(LayerEvent::FocusGained);
}

void CWidget::OnFocusOut() {
  focused_ = false;
  GetLayer().PostEvent(LayerEvent::FocusLost);
}

// Passes on these three focus events and drops the others; containers override this to handle
// more.
void CWidget::HandleEvent(LayerEvent event) {
  if (event == LayerEvent::RevealFocus || event == LayerEvent::FocusGained ||
      event == LayerEvent::FocusLost) {
    GetLayer().PostEvent(event);
  }
}

void CWidget::OnRemoved() {
  CPanel::OnRemoved();
  // From here on Report does nothing, and neither a running slide nor the hand cursor outlasts the
  // removal.
  callback_ = nullptr;
  StopSlide();
  ShowHandCursor(false);
}

void CWidget::Report(ItemEvent& event) {
  if (!callback_ || (had_context_ && !context_)) return;
  // The owner may replace the callback or drop the widget before it returns.
  const Ref<CWidget> self = this;
  // Called through a copy, since replacing callback_ during the call would destroy the function
  // that is running.
  const ItemCallback callback = callback_;
  callback(context_.get(), event);
}

// The event is local, so whatever the callback writes into it is lost; a caller that needs an
// answer passes its own event.
void CWidget::Report(ItemEventCode code, ItemValue value) {
  ItemEvent event{.code = code, .value = std::move(value)};
  Report(event);
}

const KeyRecord& CWidget::GetKeyRecord() { return GetGuiApplication().GetKeyRecord(); }

char16_t CWidget::GetKeyChar() { return GetKeyRecord().character; }

uint16_t CWidget::GetKeyScanCode() { return GetKeyRecord().scan_code; }

// Builds the path one container at a time: each remembers the anchor as its focus child, becomes
// the anchor itself and posts the event again. For an item in a list on a page, the list remembers
// the item and the page then remembers the list. An anchor outside this layer is not remembered.
void CWidget::RecordFocusPath() {
  CLayer& layer = GetLayer();
  CLayer* anchor = GetFocusChain().GetFocusAnchor();
  if (anchor != nullptr && anchor != &layer && anchor->IsInside(layer)) layer.SetFocusChild(anchor);
  GetFocusChain().SetFocusAnchor(&layer);
  layer.PostEvent(LayerEvent::FocusGained);
}

// Returns false when there is no parent or it has no layout, and nothing is relinked.
bool CWidget::RelinkAmongSiblings() {
  CLayer* parent = GetLayer().GetParent();
  if (parent == nullptr || parent->GetLayout() == nullptr) return false;
  parent->GetLayout()->Relink(*parent);
  return true;
}

void CWidget::ScrollIntoView(CLayer& moving, const CLayer& item, const CLayer& viewport, int margin,
                             Axis axis, ScrollEdge edge) {
  SlideTo(moving, ScrolledPosition(moving, item, viewport, margin, axis, edge));
}

void CWidget::ScrollIntoViewNow(CLayer& moving, const CLayer& item, const CLayer& viewport,
                                int margin, ScrollEdge edge, Axis axis) {
  // A slide still running would overwrite the new position at its next step.
  StopSlide();
  const Point position = ScrolledPosition(moving, item, viewport, margin, axis, edge);
  moving.SetPosition(position.x, position.y);
}

// Starts from where the layer is now, so a new target in the middle of a slide causes no jump. The
// one Slide is reused: if another layer was sliding, it stays where it had got to.
void CWidget::SlideTo(CLayer& moving, Point position) {
  if (!slide_) slide_ = std::make_unique<Slide>();
  slide_->layer = &moving;
  slide_->from = {moving.GetX(), moving.GetY()};
  slide_->to = position;
  slide_->animation.StartAnimation();
}

void CWidget::StopSlide() {
  if (slide_) slide_->animation.Stop();
}

// Null when there is no layer, when it has no delegate, or when AsWidget gives null for its view.
CWidget* WidgetOf(const CLayer* layer) {
  CView* view = layer != nullptr ? layer->GetDelegate() : nullptr;
  return view != nullptr ? view->AsWidget() : nullptr;
}

}  // namespace gui
