#pragma once

#include "gui/widgets/widget.h"
#include "platform/graphics/bitmap.h"
#include "protocols/on_screen_keyboard.h"

namespace gui {

// Where the keyboard believes it is on the screen; empty when it will not say.
platform::Rect GetKeyboardBounds(ON_SCREEN_KEYBOARD_PROTOCOL& keyboard);

// The on-screen keyboard's picture in a frame, by which it can be dragged around the screen.
class CKeyboardWindow final : public CWidget {
 public:
  CKeyboardWindow(CLayer& parent, ON_SCREEN_KEYBOARD_PROTOCOL& keyboard);

  // Both fit the window around the keyboard first. A picture's alpha is ignored.
  void Update(platform::Bitmap picture);
  void Redraw();

  // Null until the first update.
  const platform::Bitmap* GetPicture() const { return image_.GetImage(); }
  bool IsPressed() const { return pressed_; }
  bool IsMoving() const { return GetDragRole() == DragRole::Move; }

  CLayer* GetContentLayer() override { return &image_; }
  void OnPointerDown(const PointerInput& input) override;
  void OnPointerUp(const PointerInput& input) override;
  void OnPointerOver(const PointerInput& input) override;
  void OnPointerLeave(const PointerInput& input) override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;

 private:
  void FitAroundKeyboard();
  void PlaceImage();

  ON_SCREEN_KEYBOARD_PROTOCOL& keyboard_;
  CLayer& image_;
  int title_height_ = 15;
  bool pressed_ = false;
  bool over_frame_ = false;
};

}  // namespace gui
