#pragma once

#include <optional>

#include "protocols/pointer_driver.h"

namespace gui {

// The position is in screen pixels.
struct GuiPointerState {
  int x = 0;
  int y = 0;
  bool button1 = false;
  bool button2 = false;
  bool button3 = false;
  bool wheel_up = false;
  bool wheel_down = false;
};

// The application's source of pointer reports; see GuiApplication::SetPointerDevice.
class PointerDevice {
 public:
  virtual ~PointerDevice() = default;

  // Nothing when nothing has changed since the last call.
  virtual std::optional<GuiPointerState> ReadPointerState() = 0;

  // The platform's driver behind the device, if there is one. The main loop services it, and the
  // on-screen keyboard reads through it.
  virtual POINTER_DRIVER_PROTOCOL* GetDriver() const = 0;
};

}  // namespace gui
