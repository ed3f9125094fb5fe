#pragma once

#include "platform/graphics/geometry.h"

namespace gui {

class GuiApplication;

// Hears every pointer report, in screen pixels, from GuiApplication::AddPointerListener until it
// is removed or destroyed, or the pointer's capture is cancelled.
class PointerListener {
 public:
  PointerListener() = default;
  PointerListener(const PointerListener&) = delete;
  PointerListener& operator=(const PointerListener&) = delete;
  virtual ~PointerListener();

  bool IsListening() const { return application_ != nullptr; }

  // Also follows every release.
  virtual void OnPointerMove(platform::Point /*position*/) {}
  virtual void OnButton1Down(platform::Point /*position*/) {}
  virtual void OnButton1Up(platform::Point /*position*/) {}
  virtual void OnButton2Down(platform::Point /*position*/) {}
  virtual void OnButton2Up(platform::Point /*position*/) {}
  // With every report in which the button is down.
  virtual void OnButton3(platform::Point /*position*/) {}

 private:
  friend class GuiApplication;

  GuiApplication* application_ = nullptr;
};

}  // namespace gui
