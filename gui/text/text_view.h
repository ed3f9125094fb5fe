#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/guid.h"
#include "gui/scene/view.h"
#include "gui/text/text_box.h"

namespace gui {

enum class HorizontalAlignment : uint8_t { Left, Centre, Right };
enum class VerticalAlignment : uint8_t { Top, Middle, Bottom };

// Shows a text in its layer's foreground colour, with a glow if the layer's glow flag is set. It
// starts out at the top left, wrapped between words, 18 pixels high. Setters repaint; only SetText
// sizes the layer.
class CTextView final : public CView {
 public:
  static constexpr ViewClass kClass{"CTextView"};

  explicit CTextView(CLayer& parent);

  // Copies the text, which may hold colour escapes (see TextBox), and sizes the layer to it as the
  // layer's auto-size flags ask.
  void SetText(std::u16string_view text);
  const std::u16string& GetText() const { return text_; }

  int GetTextSize() const { return text_size_; }
  void SetTextSize(int pixels) { Set(text_size_, pixels); }
  // The GUID of a font file in the font list.
  void SetFont(const std::optional<Guid>& file) { Set(font_, file); }

  // The lines are aligned as one block.
  void SetHorizontalAlignment(HorizontalAlignment alignment) { Set(horizontal_, alignment); }
  void SetVerticalAlignment(VerticalAlignment alignment) { Set(vertical_, alignment); }

  void SetMargins(int x, int y) { Set(margin_, {x, y}); }
  void SetLeftInset(int inset) { Set(left_inset_, inset); }
  void SetRightInset(int inset) { Set(right_inset_, inset); }

  void SetMultiLine(bool on) { Set(multi_line_, on); }
  void SetWordWrap(bool on) { Set(word_wrap_, on); }
  // A line is as high as the text size times the factor, plus the addend: 1 and 4 at first.
  void SetLineSpacing(float factor, float addend);
  float GetLineHeight() const;

  // Of the text itself, in the layer's blur style. 0 is none.
  void SetBlurRadius(int radius) { Set(blur_radius_, radius); }
  void SetGlowColour(platform::Colour colour) { Set(glow_colour_, colour); }
  void SetGlowMargin(int margin) { Set(glow_margin_, margin); }

  void SetCaretShown(bool shown) { Set(caret_shown_, shown); }
  size_t GetCaretPosition() const { return caret_position_; }
  void SetCaretPosition(size_t index) { Set(caret_position_, index); }

  // The lines as they are shown at the layer's present size.
  const TextBox& GetTextBox();
  int GetTextHeight();
  // The y of a line's baseline in the layer.
  int GetBaseline(size_t line);

  void Paint(platform::Canvas& canvas) override;

 private:
  template <typename T>
  void Set(T& field, const T& value) {
    if (field == value) return;
    field = value;
    Repaint();
  }

  void Repaint();
  platform::Paint TextPaint() const;
  void FormatFor(int layer_width);
  int HeightOfLines() const;
  TextBox::Placement Place();
  void PaintGlow(platform::Canvas& canvas, TextBox::Placement placement);
  void FitLayerToText();

  std::u16string text_;
  TextBox box_;
  std::optional<Guid> font_;
  int text_size_ = 18;
  HorizontalAlignment horizontal_ = HorizontalAlignment::Left;
  VerticalAlignment vertical_ = VerticalAlignment::Top;
  platform::Point margin_;
  int left_inset_ = 0;
  int right_inset_ = 0;
  bool multi_line_ = true;
  bool word_wrap_ = true;
  float spacing_factor_ = 1;
  float spacing_addend_ = 4;
  int blur_radius_ = 0;
  platform::Colour glow_colour_ = platform::kBlack;
  int glow_margin_ = 4;
  bool caret_shown_ = false;
  size_t caret_position_ = 0;
};

}  // namespace gui
