#pragma once

#include <optional>
#include <string>

#include "textui/controls/control.h"
#include "textui/screen/screen.h"

namespace textui {

// The centred box behind every pop-up. It places itself at each draw, always within the screen.
class PopupWindow : public Control {
 public:
  enum class Style {
    Plain,  // A frame with a shadow, and the title on its top line.
    Boxed,  // The title in a box above the window, and the legend in one below.
  };

  // In the colour scheme's pop-up colours.
  explicit PopupWindow(Style style = Style::Plain);
  // Puts back the screen that SaveScreenBelow took.
  ~PopupWindow() override;

  EFI_STATUS Draw() override;
  EFI_STATUS SetFocus(bool focused) override;

  void SetTitle(std::optional<std::u16string> title) { title_ = std::move(title); }
  void SetLegend(std::u16string_view legend) { legend_ = legend; }
  // Does nothing when the window already holds a saved screen.
  void SaveScreenBelow();

 protected:
  // What a window that would be wider than the screen leaves free.
  static constexpr size_t kSideMargins = 10;

  void DrawPopupTitle(std::u16string_view text, size_t row) const;
  // Centred on the row, and ended with "..." when it does not fit inside the frame.
  void DrawLegendLine(std::u16string_view line, size_t row) const;

  Style style_;
  std::optional<std::u16string> title_;
  std::u16string legend_;
  SavedScreen saved_screen_;

 private:
  void Centre();
  void DrawPlain();
  void DrawBoxed();
};

}  // namespace textui
