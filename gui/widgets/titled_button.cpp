#include "gui/widgets/titled_button.h"

#include <algorithm>
#include <utility>

#include "gui/core/front_end.h"

namespace gui {
namespace {

constexpr int kIconStart = 2;
constexpr int kIconGap = 3;
// After the title of a button that takes its title's width and has an icon.
constexpr int kEndRoom = 4;
// Around the title of a button that grows to hold it.
constexpr int kGrowthRoom = 4;
constexpr int kDescenderRoom = 4;
// Of the focused background, on a button that is only selected.
constexpr uint8_t kSelectedBackgroundAlpha = 0x14;

}  // namespace

CTitledButton::CTitledButton(CLayer& parent)
    : CInteractiveWidget(parent),
      icon_(GetPaddedLayer().AddLayer()),
      title_area_(GetPaddedLayer().AddLayer()),
      title_(title_area_.AddView<CTextView>()),
      icon_start_{kIconStart, 0},
      icon_gap_{kIconGap, 0} {
  SetFocusable(true);
  title_.SetTextSize(ScaledY(kDefaultTextSize));
  title_.SetHorizontalAlignment(HorizontalAlignment::Centre);
  title_.GetLayer().SetForegroundColour(GetStyle().text[Look::Normal]);
  title_.GetLayer().SetAutoSize(true);
}

void CTitledButton::ApplyProperties(Properties properties) {
  arranging_ = true;
  CWidget::ApplyProperties(properties);
  CLayer& layer = GetLayer();
  if (const auto* width = FindProperty(properties, PropertyId::ButtonWidth)) {
    layer.SetWidth(width->AsInt());
    button_width_ = width->AsInt();
  } else {
    ReadProperty(properties, PropertyId::Width, button_width_);
  }
  ReadProperty(properties, PropertyId::Height, least_height_);
  ReadProperty(properties, PropertyId::TitleAreaAutoSize, fits_title_width_);

  ReadProperty(properties, PropertyId::IconPlacement, placement_);
  const int icon_size = PropertyOr(properties, PropertyId::IconSize, icon_.GetWidth());
  icon_.SetSize(icon_size, icon_size);
  const LayoutMetrics& metrics = GetStyle().metrics;
  icon_start_ = {metrics.start.x != 0 ? ScaledX(metrics.start.x) : kIconStart,
                 ScaledY(metrics.start.y)};
  icon_gap_ = {metrics.spacing.x != 0 ? ScaledX(metrics.spacing.x) : kIconGap,
               ScaledY(metrics.spacing.y)};

  ApplyTitleProperties(properties);
  platform::Colour& background = GetStyle().background[Look::Normal];
  if (background == 0) background = layer.GetFillColour();
  arranging_ = false;
  Arrange();
}

void CTitledButton::ApplyTitleProperties(Properties properties) {
  CLayer& layer = title_.GetLayer();
  GetStyle().ApplyFontTo(title_);
  ReadProperty(properties, PropertyId::TitleBackground, title_background_);
  ReadProperty(properties, PropertyId::TitleBackgroundHighlighted, highlighted_title_background_);

  layer.SetAutoSize(PropertyOr(properties, PropertyId::AutoSize, layer.GetAutoSize()));
  if (GetLayer().GetAutoHeight() || PropertyOr(properties, PropertyId::TitleAutoHeight, false)) {
    layer.SetAutoSize(false);
    layer.SetAutoHeight(true);
  }

  if (const auto* x = FindProperty(properties, PropertyId::TextX)) {
    title_x_ = x->AsInt();
    layer.SetX(title_x_);
    title_.SetHorizontalAlignment(HorizontalAlignment::Left);
  }
  if (const auto* across = FindProperty(properties, PropertyId::TitleHorizontalAlignment)) {
    layer.SetMarginX(title_x_);
    layer.SetHorizontalAlignment(across->AsEnum<Alignment>());
    title_.SetHorizontalAlignment(across->AsEnum<HorizontalAlignment>());
  }
  if (const auto* down = FindProperty(properties, PropertyId::TitleVerticalAlignment)) {
    layer.SetVerticalAlignment(down->AsEnum<Alignment>());
  }
}

void CTitledButton::Bind(ItemValue value) {
  CWidget::Bind(std::move(value));
  if (!GetValue().IsEmpty()) SetLabel(GetValueText());
}

void CTitledButton::SetLabel(std::u16string_view text) {
  if (text == label_) return;
  label_ = text;
  title_.SetText(text);
  Arrange();
}

void CTitledButton::OnWidthChanged() {
  CPanel::OnWidthChanged();
  Arrange();
}

void CTitledButton::OnHeightChanged() {
  CPanel::OnHeightChanged();
  Arrange();
}

bool CTitledButton::HasIcon() const {
  const auto& icons = GetStyle().icon.values;
  return placement_ != IconPlacement::None &&
         std::any_of(icons.begin(), icons.end(),
                     [](const LookImage& icon) { return icon.IsSet(); });
}

void CTitledButton::Arrange() {
  if (std::exchange(arranging_, true)) return;
  if (placement_ == IconPlacement::Above && HasIcon()) {
    ArrangeInColumn();
  } else {
    ArrangeInRow();
  }
  arranging_ = false;
}

void CTitledButton::ArrangeInRow() {
  CLayer& layer = GetLayer();
  CLayer& title = title_.GetLayer();
  const bool has_icon = HasIcon();
  const bool icon_right = has_icon && placement_ == IconPlacement::Right;
  const int icon_room = has_icon ? icon_start_.x + icon_.GetWidth() + icon_gap_.x : 0;

  if (fits_title_width_) {
    FitTitle(button_width_);
    const int width = GetText().empty() ? 0 : title_x_ + title.GetWidth();
    title_area_.SetWidth(width);
    layer.SetWidth(2 * GetPaddedLayer().GetX() + width + (has_icon ? icon_room + kEndRoom : 0));
  } else {
    title_area_.SetWidth(GetInnerWidth() - icon_room - (icon_right ? icon_start_.x : 0));
    FitTitle(title_area_.GetWidth() - title_x_);
  }
  if (layer.GetAutoHeight() && !GetText().empty()) {
    const int needed = title.GetHeight() + 2 * GetPaddedLayer().GetY();
    const int height = needed > least_height_ ? needed + kGrowthRoom : least_height_;
    if (height != layer.GetHeight()) layer.SetHeight(height);
  }
  title_area_.SetHeight(GetInnerHeight());

  title_area_.SetPosition(icon_right ? icon_start_.x : icon_room, 0);
  if (!has_icon) return;
  icon_.SetPosition(icon_start_.x + (icon_right ? title_area_.GetWidth() + icon_gap_.x : 0),
                    std::max(GetInnerHeight() / 2 - icon_.GetHeight() / 2, 0));
  title.SetY(GetInnerHeight() / 2 - title.GetHeight() / 2);
}

void CTitledButton::ArrangeInColumn() {
  CLayer& layer = GetLayer();
  CLayer& title = title_.GetLayer();
  layer.SetWidth(button_width_);
  const int width = GetInnerWidth();
  title_area_.SetWidth(width);
  FitTitle(width);

  const int title_top = icon_start_.y + icon_.GetHeight() + icon_gap_.y;
  const int title_height = GetText().empty() ? 0 : title.GetHeight();
  icon_.SetPosition(width / 2 - icon_.GetWidth() / 2, icon_start_.y);
  title_area_.SetPosition(0, title_top);
  title_area_.SetHeight(title_height);
  title.SetPosition(width / 2 - title.GetWidth() / 2, 0);
  layer.SetHeight(std::max(title_top + title_height + 2 * GetPaddedLayer().GetY(), least_height_));
}

// A title that is too long wraps, and keeps the lines that the button has room for, the last of
// them ending in an ellipsis.
void CTitledButton::FitTitle(int room) {
  CLayer& title = title_.GetLayer();
  if (title_.GetText() != label_) title_.SetText(label_);
  title.SetWidth(room);
  const int text_width = title_.GetTextBox().GetTextWidth();
  if (title.GetAutoSize() && text_width < room) title.SetWidth(text_width + 1);

  const int text_height = title_.GetTextHeight();
  const bool grows = GetLayer().GetAutoHeight() || placement_ == IconPlacement::Above;
  // Lines do not run over the box's outline, and keep a pixel from it.
  const int box_room =
      GetLayer().GetOutline() ? GetLayer().GetHeight() - 2 * GetBox().inset - 2 : GetInnerHeight();
  const int room_height = std::min(GetInnerHeight(), box_room);
  const int line = std::max(static_cast<int>(title_.GetLineHeight()), 1);
  const int line_count = std::max(room_height / line, 1);
  const bool too_many = title_.GetTextBox().CountLines() > static_cast<size_t>(line_count);
  int height = text_height + kDescenderRoom;
  if (!grows && (text_height > room_height || too_many)) {
    height = line_count * line;
    ShortenTitle(static_cast<size_t>(line_count));
  } else if (!title.GetAutoSize() && !title.GetAutoHeight()) {
    height = GetInnerHeight();
  }
  title.SetHeight(height);
  title_.SetVerticalAlignment(height >= text_height ? VerticalAlignment::Middle
                                                    : VerticalAlignment::Top);
}

void CTitledButton::ShortenTitle(size_t line_count) {
  const TextBox& box = title_.GetTextBox();
  // With colour escapes the box's indexes are not those of the text.
  if (box.GetLines().size() <= line_count || box.GetText().size() != label_.size()) return;
  CLayer& title = title_.GetLayer();
  const int width = title.GetWidth();
  size_t end = box.GetLines()[line_count - 1].end;
  while (true) {
    std::u16string shown = label_.substr(0, end);
    while (!shown.empty() && shown.back() == u' ') shown.pop_back();
    title_.SetText(shown + u'\u2026');
    title.SetWidth(width);  // SetText fits an auto-sized layer to the text on one line.
    if (end == 0 || title_.GetTextBox().GetLines().size() <= line_count) return;
    --end;
  }
}

void CTitledButton::ShowBackground(Look look) {
  const WidgetStyle& style = GetStyle();
  // The ring belongs to the focus, so that a selected button shows whether it has it too.
  const bool ringless = IsOnlySelected() && style.fill[look] != 0;
  SetBoxColours(ringless ? style.fill[look] : style.outline[look], style.fill[look]);
  const platform::Colour background = style.background[look];
  if (!style.image[look].DisplayOn(title_area_)) {
    if (look == Look::Normal) title_area_.SetImageVisible(false);
    if (background != 0 || look == Look::Normal) {
      GetLayer().SetFillColour(IsOnlySelected()
                                   ? platform::WithAlpha(background, kSelectedBackgroundAlpha)
                                   : background);
    }
  }

  if (look == Look::Normal || look == Look::Hover) {
    title_.GetLayer().SetFillColour(title_background_);
  } else if (look != Look::Disabled && highlighted_title_background_ != 0) {
    title_.GetLayer().SetFillColour(highlighted_title_background_);
  }
}

void CTitledButton::ShowTitleColour(platform::Colour colour) {
  if (colour != 0) title_.GetLayer().SetForegroundColour(colour);
}

void CTitledButton::ShowIcon(Look look) {
  if (placement_ == IconPlacement::None) return;
  const PerLook<LookImage>& icons = GetStyle().icon;
  // A button that starts out in a look without an icon has none to keep.
  if (!icons[look].DisplayOn(icon_) && !icon_.GetImageVisible()) {
    icons[Look::Normal].DisplayOn(icon_);
  }
}

}  // namespace gui
