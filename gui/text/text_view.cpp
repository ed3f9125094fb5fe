#include "gui/text/text_view.h"

#include <algorithm>

#include "gui/scene/layer.h"
#include "gui/text/font_list.h"

namespace gui {
namespace {

// Added below the lines of an auto-sized view, for the descenders of the last.
constexpr int kBottomAllowance = 4;
// The glow is blurred by, and offset by, its margin less this.
constexpr int kGlowClearance = 2;

}  // namespace

CTextView::CTextView(CLayer& parent) : CView(parent) { SetClassRecord(kClass); }

void CTextView::SetText(std::u16string_view text) {
  if (text.empty() && text_.empty()) return;
  // Pages set their texts again at every refresh; that must not cost a repaint.
  if (text != text_) {
    text_ = text;
    FormatFor(GetLayer().GetWidth());
    box_.SetText(text_);
    Repaint();
  }
  FitLayerToText();
}

void CTextView::SetLineSpacing(float factor, float addend) {
  Set(spacing_factor_, factor);
  Set(spacing_addend_, addend);
}

float CTextView::GetLineHeight() const {
  return static_cast<float>(TextPaint().text_size) * spacing_factor_ + spacing_addend_;
}

const TextBox& CTextView::GetTextBox() {
  FormatFor(GetLayer().GetWidth());
  return box_;
}

int CTextView::GetTextHeight() {
  FormatFor(GetLayer().GetWidth());
  return HeightOfLines();
}

int CTextView::GetBaseline(size_t line) {
  return Place().origin.y + static_cast<int>(static_cast<float>(line) * GetLineHeight()) -
         platform::MetricsOf(TextPaint()).ascent;
}

void CTextView::Paint(platform::Canvas& canvas) {
  if (text_.empty() && !caret_shown_) return;
  TextBox::Placement placement = Place();
  if (text_.empty()) placement.origin.x = margin_.x + left_inset_;
  if (GetLayer().GetGlow()) PaintGlow(canvas, placement);
  if (caret_shown_) placement.caret = caret_position_;
  box_.Draw(canvas, placement, TextPaint());
}

void CTextView::Repaint() { GetLayer().Invalidate(); }

platform::Paint CTextView::TextPaint() const {
  platform::Paint paint{.colour = GetLayer().GetForegroundColour(),
                        .anti_alias = true,
                        .blur = {blur_radius_, GetLayer().GetBlurStyle()},
                        .typeface = GetFontList().Find(font_)};
  if (text_size_ > 0) paint.text_size = text_size_;
  return paint;
}

void CTextView::FormatFor(int layer_width) {
  const platform::Paint paint = TextPaint();
  box_.SetFormat({.typeface = paint.typeface,
                  .font_revision = GetFontList().GetRevision(),
                  .text_size = paint.text_size,
                  .width = layer_width - 2 * margin_.x - right_inset_,
                  .word_wrap = word_wrap_});
}

int CTextView::HeightOfLines() const {
  const size_t lines = multi_line_ ? box_.CountLines() : std::min<size_t>(box_.CountLines(), 1);
  return static_cast<int>(static_cast<float>(lines) * GetLineHeight());
}

TextBox::Placement CTextView::Place() {
  const int width = GetLayer().GetWidth();
  FormatFor(width);
  TextBox::Placement placement{.origin = {margin_.x + left_inset_, margin_.y},
                               .bottom = GetLayer().GetHeight() - margin_.y,
                               .line_height = GetLineHeight(),
                               .multi_line = multi_line_};

  const int spare_height = placement.bottom - placement.origin.y - HeightOfLines();
  if (vertical_ == VerticalAlignment::Middle) placement.origin.y += spare_height / 2;
  if (vertical_ == VerticalAlignment::Bottom) placement.origin.y += spare_height;

  if (horizontal_ == HorizontalAlignment::Centre || horizontal_ == HorizontalAlignment::Right) {
    const int block = box_.GetWidestLine(multi_line_ ? box_.CountLines() : 1);
    const int x =
        horizontal_ == HorizontalAlignment::Centre ? width / 2 - block / 2 : width - block;
    placement.origin.x = std::max(x, 0);
  }
  return placement;
}

void CTextView::PaintGlow(platform::Canvas& canvas, TextBox::Placement placement) {
  const int radius = glow_margin_ - kGlowClearance;
  placement.origin = {margin_.x + left_inset_ + radius, placement.origin.y + radius};
  placement.bottom += radius;
  box_.Draw(canvas, placement, {.colour = glow_colour_, .blur = {.radius = radius}});
}

void CTextView::FitLayerToText() {
  CLayer& layer = GetLayer();
  const bool fits_width = layer.GetAutoSize() || layer.GetAutoWidth();
  const bool fits_height = layer.GetAutoSize() || layer.GetAutoHeight();
  if (!fits_width && !fits_height) return;

  const CLayer* parent = layer.GetParent();
  FormatFor(fits_width && parent != nullptr ? parent->GetWidth() : layer.GetWidth());
  const int glow = layer.GetGlow() ? 2 * glow_margin_ : 0;
  const int width = fits_width ? box_.GetTextWidth() + 2 * margin_.x - right_inset_ + glow : 0;
  if (fits_height) layer.SetHeight(HeightOfLines() + 2 * margin_.y + kBottomAllowance + glow);
  if (fits_width) layer.SetWidth(width);
}

}  // namespace gui
