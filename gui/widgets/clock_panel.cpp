/*
 * Shows the date, weekday and time in three text views beside an icon, and refreshes them from the
 * firmware's clock by a timer. ApplyProperties sets fonts and icon, lets Arrange place the parts
 * and reads the clock at once, so that the texts need not wait for the next tick. Colours are
 * chosen apart from this, in RefreshAppearance.
 */
#include "gui/widgets/clock_panel.h"

#include <algorithm>
#include <optional>

#include "base/calendar.h"
#include "base/services.h"
#include "gui/core/front_end.h"
#include "gui/widgets/value_text.h"

namespace gui {
namespace {

constexpr int kTimeTextSize = 32;
constexpr int kDateTextSize = 12;
constexpr int kDateWidth = 74;
constexpr int kTimeWidth = 78;
constexpr int kIconSize = 18;

constexpr struct {
  Look look;
  PropertyId package;
  PropertyId id;
} kIconProperties[] = {
    {Look::Normal, PropertyId::IconPackage, PropertyId::IconId},
    {Look::Focused, PropertyId::IconPackageFocused, PropertyId::IconIdFocused},
    {Look::Disabled, PropertyId::IconPackageDisabled, PropertyId::IconIdDisabled},
};

}  // namespace

CClockPanel::CClockPanel(CLayer& parent)
    : CInteractiveWidget(parent),
      time_(GetPaddedLayer().AddView<CTextView>()),
      date_(GetPaddedLayer().AddView<CTextView>()),
      weekday_(GetPaddedLayer().AddView<CTextView>()),
      icon_(GetPaddedLayer().AddLayer()),
      timer_(GetTimerManager().AddTimer([this] { OnTick(); }, 1)) {
  SetFocusable(true);
  for (CTextView* text : {&time_, &date_, &weekday_}) {
    text->SetTextSize(ScaledY(text == &time_ ? kTimeTextSize : kDateTextSize));
    text->SetVerticalAlignment(VerticalAlignment::Middle);
    text->SetMultiLine(false);
    text->SetWordWrap(false);
    text->GetLayer().SetForegroundColour(platform::kWhite);
  }
}

void CClockPanel::ApplyProperties(Properties properties) {
  CWidget::ApplyProperties(properties);
  const WidgetStyle& style = GetStyle();
  style.ApplyFontTo(time_);
  // These two take the font but not the text size, which belongs to the time.
  date_.SetFont(style.font);
  weekday_.SetFont(style.font);
  // Of the icons that the list completes, the one that it names last.
  std::optional<Look> icon;
  for (const PropertyRecord& property : properties) {
    for (const auto& [look, package, id] : kIconProperties) {
      // An icon needs both a package and an id. Either property may name it, but it counts only
      // once the style holds the complete pair.
      if ((property.Id() == package || property.Id() == id) && style.icon[look].IsSet()) {
        icon = look;
      }
    }
  }
  // Without an icon in the list, the layer keeps what it shows.
  if (icon) style.icon[*icon].DisplayOn(icon_);
  Arrange();
  OnTick();
}

void CClockPanel::Arrange() {
  const int height = GetInnerHeight();
  const int date_width = ScaledX(kDateWidth);
  const int line = static_cast<int>(date_.GetLineHeight());
  // The date ends at half the height and the weekday begins there. With a height of 40 and lines
  // of 16, they start at 4 and 20.
  date_.GetLayer().SetY(height / 2 - line);
  weekday_.GetLayer().SetY(height / 2);
  date_.GetLayer().SetSize(date_width, line);
  weekday_.GetLayer().SetSize(date_width, line + 1);

  time_.GetLayer().SetX(date_width);
  time_.GetLayer().SetSize(GetInnerWidth() - date_width, height);

  // The smaller of the two scales keeps the icon square.
  const int side = std::min(ScaledX(kIconSize), ScaledY(kIconSize));
  // Unscaled, the icon stands at 74 + 78 = 152 and ends at 170. In a panel only 160 wide it moves
  // left to 142, over the time's layer, rather than past the edge.
  icon_.SetPosition(std::min(ScaledX(kDateWidth + kTimeWidth), GetInnerWidth() - side),
                    (height - side) / 2);
  icon_.SetSize(side, side);
}

// A clock that cannot be read leaves the last reading on show.
void CClockPanel::OnTick() {
  EFI_TIME now{};
  if (Runtime().GetTime(&now, nullptr) != EFI_SUCCESS) return;
  date_.SetText(ValueToText(now, ValueKind::Date));
  time_.SetText(TimeToText(now, ValueKind::ShortTime));
  weekday_.SetText(GetFrontEnd().WeekdayName(DayOfWeek(now)));
}

void CClockPanel::Activate() {
  if (HasActiveItem()) Report(ItemEventCode::Commit);
}

void CClockPanel::OnClick(const PointerInput& /*input*/) {
  if (IsEnabled()) Activate();
}

void CClockPanel::RefreshAppearance() {
  CWidget::RefreshAppearance();
  const WidgetStyle& style = GetStyle();
  // Hovering goes before focus.
  const platform::Colour colour =
      style.text[IsHovered() ? Look::Hover : ChooseLook(false, false, IsFocused())];
  // 0 means that the look has no colour, and all three texts then keep the ones they have.
  if (colour == 0) return;
  time_.GetLayer().SetForegroundColour(colour);
  for (CTextView* text : {&date_, &weekday_}) {
    text->GetLayer().SetForegroundColour(style.selected_text != 0 ? style.selected_text : colour);
  }
}

void CClockPanel::OnHoverChanged(const PointerInput& input) { PassHoverToParent(input); }

void CClockPanel::OnRemoved() {
  CWidget::OnRemoved();
  // The timer's callback uses this object, so it must not outlive the panel's time in the scene.
  timer_.Cancel();
}

}  // namespace gui
