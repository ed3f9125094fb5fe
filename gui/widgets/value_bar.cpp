/*
 * Turns a bound value into a whole percentage and paints it as a filled length over a track. Bind
 * stores the percentage and asks for a repaint only when it has changed. Paint combines it with
 * the two colours, the corner radius and the enabled state.
 */
#include "gui/widgets/value_bar.h"

#include <algorithm>
#include <utility>

#include "platform/graphics/canvas.h"

namespace gui {
namespace {

constexpr uint64_t kWhole = 100;
constexpr int kBorder = 1;

// A total of 0 counts as 100, so the part is then the percentage itself. The result is rounded
// down: 3 of 8 gives 300 / 8 = 37.
int PercentOf(Share share) {
  if (share.total == 0) share.total = kWhole;
  if (share.part >= share.total) return kWhole;
  // Multiplying first would overflow here. The total is larger than the part, so total / 100
  // cannot be 0.
  if (share.part > UINT64_MAX / kWhole)
    return static_cast<int>(share.part / (share.total / kWhole));
  return static_cast<int>(share.part * kWhole / share.total);
}

}  // namespace

void CValueBar::ApplyProperties(Properties properties) {
  CWidget::ApplyProperties(properties);
  ReadProperty(properties, PropertyId::Background, track_colour_);
  ReadProperty(properties, PropertyId::BarColour, bar_colour_);
  GetLayer().SetFillColour(platform::kTransparent);  // It would show at rounded corners.
  GetLayer().Invalidate();
}

void CValueBar::Bind(ItemValue value) {
  CWidget::Bind(std::move(value));
  const auto number = GetValue().AsNumber();
  if (!number) return;
  const Share* share = GetValue().AsShare();
  const int percent = PercentOf(share != nullptr ? *share : Share{*number});
  if (std::exchange(percent_, percent) != percent) GetLayer().Invalidate();
}

void CValueBar::SetState(WidgetState state) {
  // Compared before the base class stores the new state, or no difference would be seen.
  if (state != GetState()) GetLayer().Invalidate();
  CWidget::SetState(state);
}

void CValueBar::Paint(platform::Canvas& canvas) {
  const platform::Rect track{0, 0, GetLayer().GetWidth(), GetLayer().GetHeight()};
  const auto draw = [&](const platform::Rect& rect, platform::Colour colour) {
    const int radius = std::min({GetBox().corner_radius, rect.Width() / 2, rect.Height() / 2});
    if (rect.IsEmpty()) return;
    canvas.DrawRoundRect(ToFloat(rect), static_cast<float>(radius),
                         {.colour = colour, .anti_alias = true});
  };
  draw(track, track_colour_);
  CPanel::Paint(canvas);

  platform::Rect bar = track.Inset(kBorder);
  // A width of 198 at 50 percent gives 99; at 0 percent the bar is empty and draw skips it.
  bar.right = bar.left + bar.Width() * percent_ / static_cast<int>(kWhole);
  const platform::Colour disabled = GetStyle().background[Look::Disabled];
  draw(bar, !IsEnabled() && disabled != 0 ? disabled : bar_colour_);
}

}  // namespace gui
