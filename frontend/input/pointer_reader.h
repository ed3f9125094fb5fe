#pragma once

#include "gui/input/pointer_device.h"
#include "protocols/pointer_driver.h"

namespace frontend {

// The platform's pointer driver as the toolkit's pointer device. The driver runs for as long as
// this object lives.
class PointerReader final : public gui::PointerDevice {
 public:
  PointerReader(POINTER_DRIVER_PROTOCOL& driver, int screen_width, int screen_height);
  ~PointerReader() override;
  PointerReader(const PointerReader&) = delete;
  PointerReader& operator=(const PointerReader&) = delete;

  std::optional<gui::GuiPointerState> ReadPointerState() override;
  POINTER_DRIVER_PROTOCOL* GetDriver() const override { return &driver_; }

 private:
  struct Report {
    friend bool operator==(const Report&, const Report&) = default;

    int32_t x = 0;
    int32_t y = 0;
    PointerButtonState buttons = PointerButtonState::None;
  };

  Report ReadPosition() const;

  POINTER_DRIVER_PROTOCOL& driver_;
  Report last_;
};

// The driver of this run of setup; null outside one.
POINTER_DRIVER_PROTOCOL* PointerDriver();

// The user is working the pointer, and slow periodic work should wait.
bool IsPointerBusy();

// Around a boot attempt.
void PausePointer();
void RestartPointer();

}  // namespace frontend
