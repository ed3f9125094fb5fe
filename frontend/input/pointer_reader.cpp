/*
 * Turns the pointer driver's position and buttons into states for the GUI, and lets other code
 * pause and restart that driver. A reader takes a first report when it is made and compares each
 * later one with the last, so a pointer at rest yields nothing.
 */
#include "frontend/input/pointer_reader.h"

#include <utility>

#include "gui/core/application.h"
#include "gui/input/on_screen_keyboard.h"

namespace frontend {
namespace {

void Start(POINTER_DRIVER_PROTOCOL& driver) {
  driver.SetMode(&driver, POINTER_DRIVER_PROTOCOL::kGraphicsMode);
  driver.Start(&driver);
}

// Gives the driver up as well as stopping it; Start sets the graphics mode again each time, but
// not the clip or the speed.
void Stop(POINTER_DRIVER_PROTOCOL& driver) {
  driver.Stop(&driver);
  driver.Release(&driver);
}

}  // namespace

PointerReader::PointerReader(POINTER_DRIVER_PROTOCOL& driver, int screen_width, int screen_height)
    : driver_(driver) {
  driver.SetClip(&driver, 0, 0, screen_width, screen_height);
  driver.SetSpeed(&driver, POINTER_DRIVER_PROTOCOL::kSetupSpeed);
  Start(driver);
  // The starting point for comparison: a button already held now is not reported as a new press.
  last_ = ReadPosition();
  driver.GetButtonState(&driver, &last_.buttons);
}

PointerReader::~PointerReader() { Stop(driver_); }

PointerReader::Report PointerReader::ReadPosition() const {
  Report report;
  int32_t third_axis = 0;
  driver_.Update(&driver_);
  driver_.GetPosition(&driver_, &report.x, &report.y, &third_axis);
  return report;
}

std::optional<gui::GuiPointerState> PointerReader::ReadPointerState() {
  Report report = ReadPosition();
  // The on-screen keyboard reads the buttons itself.
  const bool on_keyboard = gui::OnScreenKeyboardHitTest(report.x, report.y);
  if (!on_keyboard) driver_.GetButtonState(&driver_, &report.buttons);
  // The new report is stored in either case. A left press gives one state with `button1` set;
  // while the button is held still, the next reads give nothing. Over the on-screen keyboard a
  // state is returned even without a change.
  if (std::exchange(last_, report) == report && !on_keyboard) return std::nullopt;
  return {{.x = report.x,
           .y = report.y,
           .button1 = report.buttons == PointerButtonState::LeftDown,
           .button2 = report.buttons == PointerButtonState::RightDown,
           .button3 = report.buttons == PointerButtonState::ThirdDown,
           .wheel_up = report.buttons == PointerButtonState::WheelUp,
           .wheel_down = report.buttons == PointerButtonState::WheelDown}};
}

POINTER_DRIVER_PROTOCOL* PointerDriver() {
  const gui::PointerDevice* device = gui::GetGuiApplication().GetPointerDevice();
  return device != nullptr ? device->GetDriver() : nullptr;
}

bool IsPointerBusy() {
  POINTER_DRIVER_PROTOCOL* driver = PointerDriver();
  return driver != nullptr && driver->IsBusy(driver);
}

void PausePointer() {
  if (POINTER_DRIVER_PROTOCOL* driver = PointerDriver()) Stop(*driver);
}

void RestartPointer() {
  if (POINTER_DRIVER_PROTOCOL* driver = PointerDriver()) Start(*driver);
}

}  // namespace frontend
