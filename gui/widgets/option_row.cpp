#include "gui/widgets/option_row.h"

#include <algorithm>

#include "gui/widgets/option_markup.h"

namespace gui {

namespace {

// Keeps the text clear of the list's scroll bar, which lies 10 pixels from the right.
constexpr int kScrollBarRoom = 16;

}  // namespace

COptionRow::COptionRow(CLayer& parent) : CListItemLabel(parent, 0) {
  GetLayer().SetFill(true);
  GetTextView().SetWordWrap(true);
  GetTextView().SetRightInset(kScrollBarRoom);
  GetTextView().SetVerticalAlignment(VerticalAlignment::Middle);
}

void COptionRow::Show(std::u16string_view option, const Pattern& pattern, int width) {
  const auto coloured = ParseColouredOption(option);
  const bool keeps_text = coloured && coloured->text.empty();
  WidgetStyle& style = GetStyle();
  style = pattern.style;
  if (coloured && !keeps_text) {
    option = coloured->text;
    style.text[Look::Normal] = coloured->colour;
    style.background[Look::Normal] = coloured->background;
  }
  SetBox({.fill = 0, .corner_radius = pattern.corner_radius, .inset = 0});

  CTextView& text = GetTextView();
  CLayer& text_layer = text.GetLayer();
  style.ApplyFontTo(text);
  GetLayer().SetWidth(width);
  text_layer.SetWidth(width - pattern.indent);
  // An option without a text still needs a row; one whose markup shows nothing keeps its text.
  if (!keeps_text) {
    SetText(option.empty() ? u" " : option);
  } else if (text.GetText().empty()) {
    SetText(u" ");
  }
  const int height = std::max(text_layer.GetHeight(), pattern.least_height);
  GetLayer().SetHeight(height);
  text_layer.SetPosition(pattern.indent, (height - text_layer.GetHeight()) / 2);
  RefreshAppearance();
}

void COptionRow::SetHighlighted(bool highlighted) {
  SetFocused(highlighted);
  RefreshAppearance();
}

// The highlight must show even under the pointer, and must leave with the keys.
void COptionRow::RefreshAppearance() {
  const auto colour_of = [this](const WidgetStyle::Colours& colours) {
    if (colours[GetLook()] != 0) return colours[GetLook()];
    return IsFocused() && colours[Look::Focused] != 0 ? colours[Look::Focused]
                                                      : colours[Look::Normal];
  };
  GetTextView().GetLayer().SetForegroundColour(colour_of(GetStyle().text));
  Box box = GetBox();
  box.fill = colour_of(GetStyle().background);
  SetBox(box);
}

}  // namespace gui
