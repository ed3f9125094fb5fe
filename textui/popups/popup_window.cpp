#include "textui/popups/popup_window.h"

#include <algorithm>

#include "textui/colours.h"
#include "textui/text/colour_escape.h"
#include "textui/text/measure.h"

namespace textui {
namespace {

constexpr size_t kTitleBoxRows = 2;

// A cut title or legend line, with the blank on either side, stays clear of the frame's corners.
std::u16string CutForFrameLine(std::u16string_view text, size_t box_width) {
  constexpr size_t kBlanksAndCorners = 4;
  return Abbreviate(text, SaturatingSub(box_width, kBlanksAndCorners));
}

}  // namespace

PopupWindow::PopupWindow(Style style) : style_(style) {
  const ColourScheme colours = CurrentColours();
  const uint8_t attribute = colours.popup_foreground | colours.popup_background;
  SetColours(ForegroundOf(attribute), BackgroundOf(attribute));
}

PopupWindow::~PopupWindow() { RestoreScreen(std::move(saved_screen_)); }

EFI_STATUS PopupWindow::SetFocus(bool focused) {
  focused_ = focused;
  return EFI_SUCCESS;
}

void PopupWindow::SaveScreenBelow() {
  if (!saved_screen_) saved_screen_ = SaveScreen();
}

EFI_STATUS PopupWindow::Draw() {
  Centre();
  if (style_ == Style::Plain) {
    DrawPlain();
  } else {
    DrawBoxed();
  }
  return EFI_SUCCESS;
}

void PopupWindow::Centre() {
  if (rect_.width > ScreenColumns()) rect_.width = SaturatingSub(ScreenColumns(), kSideMargins);
  rect_.height = std::min(rect_.height, SaturatingSub(ScreenRows(), 2));
  SetPosition((ScreenColumns() - rect_.width) / 2, (ScreenRows() - rect_.height) / 2);
}

void PopupWindow::DrawPlain() {
  DrawWindow(rect_, attribute(), Border::Single, Shadow::Dropped);
  if (title_) DrawPopupTitle(*title_, rect_.top);
  MarkLinesDirty(rect_.top, rect_.bottom());
}

void PopupWindow::DrawBoxed() {
  const size_t above = title_ ? kTitleBoxRows : 0;
  // A long legend pushes the window up, and then loses its last lines.
  const size_t free_rows = SaturatingSub(ScreenRows() - 1, above + rect_.height);
  auto legend = SplitLines(legend_);
  legend.resize(std::min(legend.size(), SaturatingSub(free_rows, 1)));
  const size_t below = legend.empty() ? 0 : legend.size() + 1;
  rect_.top = std::clamp(rect_.top, above, above + free_rows - below);

  const CellRect whole{rect_.left, rect_.top - above, rect_.width, above + rect_.height + below};
  FillScreenRect(whole, attribute());
  if (above > 0) DrawBoxBorder({whole.left, whole.top, whole.width, above + 1});
  if (below > 0) DrawBoxBorder({whole.left, rect_.bottom() - 1, whole.width, below + 1});
  DrawBoxBorder(whole);

  if (title_) DrawPopupTitle(*title_, rect_.top - 1);
  for (size_t i = 0; i < legend.size(); ++i) DrawLegendLine(legend[i], rect_.bottom() + i);
  MarkLinesDirty(whole.top, whole.bottom());
}

void PopupWindow::DrawPopupTitle(std::u16string_view text, size_t row) const {
  const engine::Opcode opcode = record_.opcode();
  const auto is = [&](IfrOp code) { return opcode && opcode.code() == code; };
  const bool plain =
      record_.type == engine::ControlType::OneOf || is(IfrOp::String) || is(IfrOp::Ref);
  std::u16string title = plain ? StripEscapeSequences(text) : std::u16string(text);

  if (is(IfrOp::Password) || is(IfrOp::String)) {
    const size_t lines = (title.size() + rect_.width - 1) / std::max<size_t>(rect_.width, 1);
    DrawWrappedText(rect_.left + 2, row, SaturatingSub(rect_.width, 3), lines, title,
                    kKeepAttribute);
    return;
  }
  if (TextColumns(title) > rect_.width) title = CutForFrameLine(title, rect_.width);
  DrawTextAligned(0, ScreenColumns(), row, Justification::Centre, u" " + title + u" ",
                  kKeepAttribute);
}

void PopupWindow::DrawLegendLine(std::u16string_view line, size_t row) const {
  const size_t inner_width = SaturatingSub(rect_.width, 2);
  DrawPopupTitle(
      TextColumns(line) > inner_width ? CutForFrameLine(line, rect_.width) : std::u16string(line),
      row);
}

}  // namespace textui
