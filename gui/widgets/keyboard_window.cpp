#include "gui/widgets/keyboard_window.h"

#include <algorithm>
#include <utility>

#include "gui/scene/display_buffer.h"

namespace gui {
namespace {

using platform::Bitmap;
using platform::Rect;
using Protocol = ON_SCREEN_KEYBOARD_PROTOCOL;

constexpr platform::Colour kFrameColour = 0xFFF08040;
constexpr platform::Colour kBlankKeyboardColour = 0xFFEFEFEF;
constexpr int kBorder = 2;
constexpr int kKeyboardToTitleRatio = 5;

int KeptOnScreen(int position, int size, int screen) {
  return position < 0 ? 0 : std::min(position, screen - size);
}

}  // namespace

Rect GetKeyboardBounds(Protocol& keyboard) {
  uint32_t width = 0;
  uint32_t height = 0;
  int32_t x = 0;
  int32_t y = 0;
  keyboard.GetSize(&keyboard, &width, &height);
  keyboard.GetPosition(&keyboard, Protocol::kScreenPixels, &y, &x);
  constexpr int kLimit = Bitmap::kMaxSide;
  if (std::max(width, height) > kLimit || std::min(x, y) < -kLimit || std::max(x, y) > kLimit) {
    return {};
  }
  return Rect::At(x, y, static_cast<int>(width), static_cast<int>(height));
}

CKeyboardWindow::CKeyboardWindow(CLayer& parent, Protocol& keyboard)
    : CWidget(parent), keyboard_(keyboard), image_(GetPaddedLayer().AddLayer()) {
  image_.SetFillColour(kBlankKeyboardColour);
  image_.SetFocusable(true);
  image_.SetPointerTarget(true);
  GetLayer().SetFillColour(kFrameColour);
  GetLayer().SetFocusable(true);
}

void CKeyboardWindow::Update(Bitmap picture) {
  FitAroundKeyboard();
  // The keyboard draws blit pixels, whose fourth byte means nothing.
  for (platform::Pixel& pixel : picture.Pixels()) {
    pixel = platform::WithAlpha(pixel, platform::kOpaque);
  }
  image_.SetImageVisible(true);
  image_.SetImagePixels(ElementBytes(picture.Pixels()), Protocol::kGuid);
}

void CKeyboardWindow::Redraw() {
  const Rect bounds = GetKeyboardBounds(keyboard_);
  Bitmap picture = Bitmap::Create(bounds.Width(), bounds.Height()).value_or({});
  if (!picture.IsEmpty()) {
    auto* const ours = reinterpret_cast<EFI_GRAPHICS_OUTPUT_BLT_PIXEL*>(picture.Row(0));
    auto* drawn = ours;
    if (!IsError(keyboard_.Draw(&keyboard_, &drawn)) && drawn != ours && drawn != nullptr) {
      picture.CopyPixelsFrom(ElementBytes(std::span(drawn, picture.Pixels().size())));
    }
  }
  Update(std::move(picture));
}

void CKeyboardWindow::OnPointerDown(const PointerInput& input) {
  SetDragRole(over_frame_ ? DragRole::Move : DragRole::None);
  CWidget::OnPointerDown(input);
  pressed_ = true;
}

void CKeyboardWindow::OnPointerUp(const PointerInput& input) {
  CWidget::OnPointerUp(input);
  pressed_ = false;
  CLayer& layer = GetLayer();
  const DisplayBuffer& display = GetDisplayBuffer();
  if (display.GetWidth() != 0 && display.GetHeight() != 0) {  // Without a screen it stays put.
    layer.SetPosition(KeptOnScreen(layer.GetAbsoluteX(), layer.GetWidth(), display.GetWidth()),
                      KeptOnScreen(layer.GetAbsoluteY(), layer.GetHeight(), display.GetHeight()));
  }
  keyboard_.SetPosition(&keyboard_, Protocol::kScreenPixels, image_.GetAbsoluteY(),
                        image_.GetAbsoluteX());
  over_frame_ = false;
  SetDragRole(DragRole::None);
}

void CKeyboardWindow::OnPointerOver(const PointerInput& input) {
  over_frame_ = input.hit == &GetLayer();
}

void CKeyboardWindow::OnPointerLeave(const PointerInput& input) {
  over_frame_ = input.hit != &GetLayer();
}

void CKeyboardWindow::OnWidthChanged() {
  CWidget::OnWidthChanged();
  PlaceImage();
}

void CKeyboardWindow::OnHeightChanged() {
  CWidget::OnHeightChanged();
  PlaceImage();
}

void CKeyboardWindow::FitAroundKeyboard() {
  const Rect keys = GetKeyboardBounds(keyboard_);
  if (keys.Height() != 0) title_height_ = keys.Height() / kKeyboardToTitleRatio;
  const platform::Point padding = GetPadding();
  // While it is dragged the window is ahead of the keyboard, which is told only of the drop.
  if (!IsMoving()) {
    GetLayer().SetPosition(keys.left - padding.x - kBorder, keys.top - padding.y - title_height_);
  }
  GetLayer().SetSize(keys.Width() + 2 * (padding.x + kBorder),
                     title_height_ + keys.Height() + 2 * padding.y + kBorder);
}

void CKeyboardWindow::PlaceImage() {
  const CLayer& content = GetPaddedLayer();
  image_.SetPosition(kBorder, title_height_);
  image_.SetSize(content.GetWidth() - 2 * kBorder, content.GetHeight() - title_height_ - kBorder);
}

}  // namespace gui
