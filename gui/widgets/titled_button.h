#pragma once

#include <string_view>

#include "gui/text/text_view.h"
#include "gui/widgets/interactive_widget.h"

namespace gui {

enum class IconPlacement : uint8_t { None = 0, Left = 1, Right = 2, Above = 3 };

// What CIconButton and CMarkerButton have in common: a title on an area that shows the look's
// picture, and an icon beside or above that area.
//
// The title is as large as its text, and is placed by TextX or by TitleHorizontalAlignment and
// TitleVerticalAlignment. With TitleAutoHeight it is as wide as the area instead, and with
// AutoHeight the button also grows to hold it. With TitleAreaAutoSize the button takes the title's
// width, up to ButtonWidth. StartX or StartY is the room before the icon, SpacingX or SpacingY that
// between it and the title.
class CTitledButton : public CInteractiveWidget {
 public:
  CTextView& GetTextView() const { return title_; }
  // The whole title, of which the button may show only the lines that it has room for.
  const std::u16string& GetText() const { return label_; }
  CLayer& GetIconLayer() const { return icon_; }
  // In place of a bound value.
  void SetLabel(std::u16string_view text);

  void ApplyProperties(Properties properties) override;
  // Binding nothing at all leaves the title as it is.
  void Bind(ItemValue value) override;
  CLayer* GetContentLayer() override { return &title_area_; }

  void OnWidthChanged() override;
  void OnHeightChanged() override;
  void OnSelectedChanged() override { RefreshAppearance(); }

 protected:
  explicit CTitledButton(CLayer& parent);

  // Selected without having the focus.
  bool IsOnlySelected() const { return GetMarkedLook() == Look::Focused && !IsFocused(); }
  // The box, the picture or else the background, and the title's background.
  void ShowBackground(Look look);
  // These change nothing for a colour of 0, or a look without an icon.
  void ShowTitleColour(platform::Colour colour);
  void ShowIcon(Look look);

 private:
  void ApplyTitleProperties(Properties properties);
  bool HasIcon() const;
  void Arrange();
  void ArrangeInRow();
  void ArrangeInColumn();
  void FitTitle(int room);
  void ShortenTitle(size_t line_count);

  CLayer& icon_;
  CLayer& title_area_;
  CTextView& title_;
  std::u16string label_;
  IconPlacement placement_ = IconPlacement::None;
  int button_width_ = 200;
  int least_height_ = 0;
  int title_x_ = 0;
  platform::Point icon_start_;
  platform::Point icon_gap_;
  platform::Colour title_background_ = 0;
  platform::Colour highlighted_title_background_ = 0;
  bool fits_title_width_ = false;
  bool arranging_ = false;
};

}  // namespace gui
