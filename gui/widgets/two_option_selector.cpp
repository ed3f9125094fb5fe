/*
 * Shows a two-way switch as a track picture, two optional words and, if a knob colour is set, a
 * painted knob over the chosen half. Bind turns the bound number into on_, and RefreshAppearance
 * derives the track, the knob and the text colours from it and the current look. A click or
 * Activate only reports the wanted value; the switch itself changes when a new value is bound.
 */
#include "gui/widgets/two_option_selector.h"

#include <algorithm>
#include <utility>

#include "gui/core/front_end.h"
#include "platform/graphics/canvas.h"

namespace gui {
namespace {

using enum PropertyId;

constexpr int kOptionTextSize = 14;
constexpr platform::Colour kDefaultTextColour = 0xFF1CECFE;
constexpr int kKnobClearance = 2;
constexpr uint8_t kDisabledKnobAlpha = 0x30;

// Rows are picked by look, so their order matters: normal, focused, disabled, hover, hover with
// focus.
constexpr PerLook<LookImageProperties> kOnPictures{
    {{{OnFile, OnPackage, OnImageId},
      {OnFileFocused, OnPackageFocused, OnImageIdFocused},
      {OnFileDisabled, OnPackageDisabled, OnImageIdDisabled},
      {OnFileHover, OnPackageHover, OnImageIdHover},
      {OnFileHoverFocused, OnPackageHoverFocused, OnImageIdHoverFocused}}}};
constexpr PerLook<LookImageProperties> kOffPictures{
    {{{OffFile, OffPackage, OffImageId},
      {OffFileFocused, OffPackageFocused, OffImageIdFocused},
      {OffFileDisabled, OffPackageDisabled, OffImageIdDisabled},
      {OffFileHover, OffPackageHover, OffImageIdHover},
      {OffFileHoverFocused, OffPackageHoverFocused, OffImageIdHoverFocused}}}};

}  // namespace

CTwoOptionSelector::CTwoOptionSelector(CLayer& parent)
    : CInteractiveWidget(parent),
      track_(GetPaddedLayer().AddLayer()),
      first_(GetPaddedLayer().AddView<CTextView>()),
      second_(GetPaddedLayer().AddView<CTextView>()) {
  for (CTextView* text : {&first_, &second_}) {
    text->SetTextSize(ScaledY(kOptionTextSize));
    text->SetHorizontalAlignment(HorizontalAlignment::Centre);
    text->SetVerticalAlignment(VerticalAlignment::Middle);
    text->GetLayer().SetForegroundColour(kDefaultTextColour);
  }
}

void CTwoOptionSelector::ApplyProperties(Properties properties) {
  CWidget::ApplyProperties(properties);
  // Qualified, because SwitchTexts is also the name of the enum type.
  ReadProperty(properties, PropertyId::SwitchTexts, texts_);
  ReadProperty(properties, KnobColour, knob_colour_);
  for (const Look look : kLooks) {
    pictures_[look] = {kOnPictures[look].ReadFrom(properties),
                       kOffPictures[look].ReadFrom(properties)};
  }
  GetStyle().ApplyFontTo(first_);
  GetStyle().ApplyFontTo(second_);
  first_.GetLayer().SetVisible(texts_ != SwitchTexts::None);
  second_.GetLayer().SetVisible(texts_ != SwitchTexts::None);
  // If the words are first shown here they are not in capitals, if first shown by Bind they are.
  // ShowTexts stores that choice, but not while the texts are None.
  ShowTexts(capitals_.value_or(false));
  RefreshAppearance();
}

void CTwoOptionSelector::Bind(ItemValue value) {
  CWidget::Bind(std::move(value));
  const auto number = GetValue().AsNumber();
  // A value that is not a number leaves the switch as it was.
  if (!number) return;
  on_ = *number != 0;
  ShowTexts(capitals_.value_or(true));
  RefreshAppearance();
}

// The case is kept from the first time; the words follow the language of the pages.
void CTwoOptionSelector::ShowTexts(bool capitals) {
  if (texts_ == SwitchTexts::None) return;
  capitals_ = capitals;
  const FrontEnd& front_end = GetFrontEnd();
  const bool on_off = texts_ == SwitchTexts::OnOff;
  first_.SetText(on_off ? front_end.SwitchSideText(true, capitals) : u"PWM");
  second_.SetText(on_off ? front_end.SwitchSideText(false, capitals) : u"DC");
}

void CTwoOptionSelector::Activate() {
  // Sends the opposite of the current value: 0 when on, 1 when off.
  if (GetLayer().GetFocusable()) Report(ItemEventCode::Commit, uint64_t{on_ ? 0U : 1U});
}

void CTwoOptionSelector::RefreshAppearance() {
  CWidget::RefreshAppearance();
  const Look look = IsDimmed() ? Look::Disabled : GetLook();
  ShowTrack(look);
  if (knob_colour_ != 0) ShowKnob(look);

  const WidgetStyle& style = GetStyle();
  platform::Colour colour = style.text[look];
  // With a knob, a look that has no text colour falls back to the normal one. Without a knob, the
  // texts keep the colours they had.
  if (knob_colour_ != 0 && colour == 0) colour = style.text[Look::Normal];
  if (colour == 0) return;
  const bool marked = knob_colour_ != 0 && style.selected_text != 0 && look != Look::Disabled;
  (on_ ? first_ : second_).GetLayer().SetForegroundColour(marked ? style.selected_text : colour);
  (on_ ? second_ : first_).GetLayer().SetForegroundColour(colour);
}

// A look without both pictures borrows those of another, so that the track always tells the value.
void CTwoOptionSelector::ShowTrack(Look look) {
  // Only HoverFocused has a second candidate, Hover; the other looks are simply tried twice.
  // Normal is skipped here, as it is the last resort below and may lack a picture.
  for (const Look candidate : {look, look == Look::HoverFocused ? Look::Hover : look}) {
    const auto& [on, off] = pictures_[candidate];
    if (candidate == Look::Normal || !on.IsSet() || !off.IsSet()) continue;
    (on_ ? on : off).DisplayOn(track_);
    return;
  }
  // When on, the off picture still stands in if it is the only one with a file.
  const auto& [on, off] = pictures_[Look::Normal];
  (on_ && (on.file || !off.file) ? on : off).DisplayOn(track_);
}

void CTwoOptionSelector::ShowKnob(Look look) {
  const Knob knob{
      look == Look::Disabled ? platform::WithAlpha(knob_colour_, kDisabledKnobAlpha) : knob_colour_,
      on_};
  // Repaints only when the colour or the side has changed.
  if (std::exchange(knob_, knob) != knob) GetLayer().Invalidate();
}

void CTwoOptionSelector::Paint(platform::Canvas& canvas) {
  CPanel::Paint(canvas);
  if (knob_.colour == 0) return;
  const int width = GetLayer().GetWidth();
  platform::Rect knob =
      platform::Rect{0, 0, width, GetLayer().GetHeight()}.Inset(GetBox().inset + kKnobClearance);
  (knob_.left ? knob.right : knob.left) = width / 2;
  canvas.DrawRoundRect(ToFloat(knob),
                       static_cast<float>(std::max(GetBox().corner_radius - kKnobClearance, 0)),
                       {.colour = knob_.colour, .anti_alias = true});
}

void CTwoOptionSelector::OnClick(const PointerInput& input) {
  const int middle = GetLayer().GetWidth() / 2;
  // Only the half that is not chosen reacts: the right one when on, the left one when off. A click
  // exactly on the middle does nothing.
  if (IsEnabled() && (on_ ? input.x > middle : input.x < middle)) Activate();
}

void CTwoOptionSelector::OnHoverChanged(const PointerInput& /*input*/) {
  if (!HasActiveItem()) return;
  Report(IsHovered() ? ItemEventCode::PointerEntered : ItemEventCode::PointerLeft,
         uint64_t{IsHovered() ? 0U : 1U});
}

void CTwoOptionSelector::OnWidthChanged() {
  CPanel::OnWidthChanged();
  const int width = GetPaddedLayer().GetWidth();
  track_.SetWidth(width);
  // Halves are rounded down, so an odd width leaves one column at the right without text: 101
  // gives two halves of 50.
  first_.GetLayer().SetWidth(width / 2);
  second_.GetLayer().SetWidth(width / 2);
  second_.GetLayer().SetX(width / 2);
}

void CTwoOptionSelector::OnHeightChanged() {
  CPanel::OnHeightChanged();
  for (CLayer& part : GetPaddedLayer().Children()) part.SetHeight(GetPaddedLayer().GetHeight());
}

}  // namespace gui
