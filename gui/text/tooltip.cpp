/*
 * Keeps the text and the box around it in step: new text sizes the box, and a new box width is
 * handed back to the text.
 */
#include "gui/text/tooltip.h"

#include "gui/core/front_end.h"
#include "gui/scene/layer.h"

namespace gui {
namespace {

constexpr int kTextSize = 12;
constexpr int kBorder = 3;
constexpr int kInitialSize = 100;

}  // namespace

CTooltip::CTooltip(CLayer& parent) : CView(parent), text_(GetLayer().AddView<CTextView>()) {
  text_.SetTextSize(ScaledY(kTextSize));
  text_.SetVerticalAlignment(VerticalAlignment::Middle);
  CLayer& text_layer = text_.GetLayer();
  text_layer.SetForegroundColour(platform::kBlack);
  text_layer.SetAutoHeight(true);
  text_layer.SetPosition(kBorder, kBorder);

  CLayer& layer = GetLayer();
  layer.SetSize(kInitialSize, kInitialSize);
  layer.SetAutoHeight(true);
  layer.SetFillColour(platform::kWhite);
  layer.SetVisible(false);
}

void CTooltip::SetText(std::u16string_view text) {
  text_.SetText(text);
  const CLayer& text_layer = text_.GetLayer();
  // Measured after the text is set, because that is what sizes its layer.
  GetLayer().SetSize(text_layer.GetWidth() + 2 * kBorder, text_layer.GetHeight() + 2 * kBorder);
}

// Undoes the sum in SetText: a text 80 wide gives a box of 86, which gives 80 again.
void CTooltip::OnWidthChanged() { text_.GetLayer().SetWidth(GetLayer().GetWidth() - 2 * kBorder); }

}  // namespace gui
