#include "gui/widgets/marker_button.h"

#include <utility>

#include "uefi/simple_text_input.h"

namespace gui {
namespace {

constexpr int kMarkerSize = 10;
constexpr int kMarkerMargin = 5;
// The marker takes clicks over the whole height of this strip at the right edge.
constexpr int kMarkerZoneWidth = 23;
// Of the whole content, on a button that is only selected.
constexpr uint8_t kSelectedContentAlpha = 100;

}  // namespace

CMarkerButton::CMarkerButton(CLayer& parent)
    : CTitledButton(parent), marker_(GetPaddedLayer().AddLayer()) {
  marker_.SetSize(kMarkerSize, kMarkerSize);
}

void CMarkerButton::ApplyProperties(Properties properties) {
  CTitledButton::ApplyProperties(properties);
  ReadProperty(properties, PropertyId::MarkerImageId, marker_image_);
  ReadProperty(properties, PropertyId::MarkerImageIdHover, lit_marker_image_);
}

void CMarkerButton::RefreshAppearance() {
  const Look look = GetMarkedLook();
  const bool hovered = look == Look::Hover || look == Look::HoverFocused;
  ShowBackground(look);
  ShowTitleColour(GetStyle().text[look]);
  ShowIcon(hovered ? Look::Hover : look);
  GetContentLayer()->SetAlpha(IsOnlySelected() ? kSelectedContentAlpha : platform::kOpaque);

  const bool shows_marker = hovered && marker_image_ != 0 && lit_marker_image_ != 0;
  marker_.SetImageVisible(shows_marker);
  if (!shows_marker) return;
  marker_.SetImageById(GetStyle().image[Look::Hover].package,
                       on_marker_ ? lit_marker_image_ : marker_image_);
}

void CMarkerButton::OnPointerOver(const PointerInput& input) {
  const bool on_marker = input.x > marker_.GetX() && input.x <= marker_.GetX() + kMarkerSize &&
                         input.y > marker_.GetY() &&
                         input.y <= marker_.GetY() + kMarkerSize + kMarkerMargin;
  if (std::exchange(on_marker_, on_marker) != on_marker) RefreshAppearance();
  CInteractiveWidget::OnPointerOver(input);
}

bool CMarkerButton::IsInMarkerZone(const PointerInput& input) const {
  return input.x > GetLayer().GetWidth() - kMarkerZoneWidth;
}

void CMarkerButton::OnClick(const PointerInput& input) {
  if (IsEnabled() && IsInMarkerZone(input)) SendCommand(kMarkerCommand);
}

void CMarkerButton::OnButton3(const PointerInput& input) {
  if (IsEnabled() && !IsInMarkerZone(input)) Activate();
}

bool CMarkerButton::OnAction(EngineAction action) {
  if (action == EngineAction::Enter) return true;
  const uint16_t key = GetKeyScanCode();
  if (key != SCAN_F4 && key != SCAN_DELETE) return CWidget::OnAction(action);
  SendCommand(key == SCAN_F4 ? kMainCommand : kMarkerCommand);
  return true;
}

void CMarkerButton::SendCommand(uint64_t command) {
  if (HasActiveItem()) Report(ItemEventCode::Commit, command);
}

void CMarkerButton::OnWidthChanged() {
  CTitledButton::OnWidthChanged();
  marker_.SetX(GetInnerWidth() - kMarkerSize - kMarkerMargin);
}

void CMarkerButton::OnHeightChanged() {
  CTitledButton::OnHeightChanged();
  marker_.SetY(GetInnerHeight() / 2 - kMarkerSize / 2);
}

}  // namespace gui
