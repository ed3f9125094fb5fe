/*
 * Turns reports from an absolute pointing device into a queue of states that a polling reader
 * takes one at a time. ReportPointer adds to the queue, Update moves the oldest state into
 * `current`, and GetPosition and GetButtonState answer from `current` alone. Code that changes the
 * queue raises the TPL to TPL_NOTIFY, because a report may come in at that level and the vector
 * must not change halfway through.
 */
#include "board/console/pointer.h"

#include <cstdlib>

#include "base/resident.h"
#include "board/board.h"
#include "protocols/pointer_driver.h"

namespace board {
namespace {

using Self = POINTER_DRIVER_PROTOCOL;

constexpr size_t kMaxWaitingStates = 64;

struct PointerState {
  uint16_t x = PointerReport::kRange / 2;
  uint16_t y = PointerReport::kRange / 2;
  PointerButtonState buttons = PointerButtonState::None;
  // Differs from the state before it in position only.
  bool is_motion = false;
};

struct Pointer {
  Self protocol{};
  int32_t left = 0;
  int32_t top = 0;
  // Until SetClip gives a real size, each position comes out as 0, 0.
  int32_t width = 1;
  int32_t height = 1;
  bool stopped = false;
  PointerState current;
  // The reader sees one state in each poll, so a click that is quicker than a poll has to queue.
  std::vector<PointerState> waiting;
};

Pointer& State() { return Resident<Pointer>(); }

// One button at a time can be told, so left wins over right and right over third when several are
// held.
PointerButtonState HeldButton(uint8_t buttons) {
  if (buttons & PointerReport::kLeft) return PointerButtonState::LeftDown;
  if (buttons & PointerReport::kRight) return PointerButtonState::RightDown;
  if (buttons & PointerReport::kThird) return PointerButtonState::ThirdDown;
  return PointerButtonState::None;
}

void Enqueue(uint16_t x, uint16_t y, PointerButtonState buttons) {
  std::vector<PointerState>& waiting = State().waiting;
  // With an empty queue, the state that the reader already has is the one to compare with.
  const PointerState last = waiting.empty() ? State().current : waiting.back();
  const PointerState next{x, y, buttons, buttons == last.buttons};
  const bool continues_motion = !waiting.empty() && last.is_motion && next.is_motion;
  // Successive moves collapse into the latest, so a click followed by three moves takes two
  // places: the click where it happened and the last position. At 64 states the newest one gives
  // way, which keeps the older clicks.
  if (continues_motion || waiting.size() == kMaxWaitingStates) waiting.pop_back();
  waiting.push_back(next);
}

EFI_STATUS EFIAPI Update(Self* /*self*/) {
  Pointer& pointer = State();
  if (pointer.waiting.empty()) return EFI_SUCCESS;
  const ScopedTpl no_reports(TPL_NOTIFY);
  pointer.current = pointer.waiting.front();
  pointer.waiting.erase(pointer.waiting.begin());
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI SetClip(Self* /*self*/, int32_t left, int32_t top, int32_t width,
                          int32_t height) {
  if (width <= 0 || height <= 0) return EFI_INVALID_PARAMETER;
  Pointer& pointer = State();
  pointer.left = left;
  pointer.top = top;
  pointer.width = width;
  pointer.height = height;
  // Whatever was clicked before there was a screen to click on is not meant for this one.
  const ScopedTpl no_reports(TPL_NOTIFY);
  // Keeps the latest known position but no button, so the pointer does not jump when the queue is
  // dropped.
  if (!pointer.waiting.empty())
    pointer.current = {pointer.waiting.back().x, pointer.waiting.back().y};
  pointer.waiting.clear();
  pointer.stopped = false;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI Start(Self* /*self*/) {
  State().stopped = false;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI Stop(Self* /*self*/) {
  State().stopped = true;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI Release(Self* /*self*/) {
  const ScopedTpl no_reports(TPL_NOTIFY);
  State().waiting.clear();
  // Together with the emptied queue this makes IsBusy false until another report comes.
  State().current.buttons = PointerButtonState::None;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI GetPosition(Self* /*self*/, int32_t* x, int32_t* y, int32_t* z) {
  const Pointer& pointer = State();
  // Multiplies before dividing, as the fraction alone would round to 0. With a width of 1024, x =
  // 0x4000 gives 16384 * 1024 / 32768 = 512, and the highest x, 0x7FFF, gives 1023, still inside
  // the clip.
  if (x != nullptr) *x = pointer.left + pointer.current.x * pointer.width / PointerReport::kRange;
  if (y != nullptr) *y = pointer.top + pointer.current.y * pointer.height / PointerReport::kRange;
  if (z != nullptr) *z = 0;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI GetButtonState(Self* /*self*/, PointerButtonState* state) {
  if (state == nullptr) return EFI_INVALID_PARAMETER;
  *state = State().current.buttons;
  return EFI_SUCCESS;
}

// An absolute device has neither modes nor a speed.
EFI_STATUS EFIAPI AcceptSetting(Self* /*self*/, uint32_t /*value*/) { return EFI_SUCCESS; }

bool EFIAPI IsBusy(Self* /*self*/) {
  return State().current.buttons != PointerButtonState::None || !State().waiting.empty();
}

// Reports arrive by interrupt transfer, so there is nothing to poll.
EFI_STATUS EFIAPI Service(Self* /*self*/) { return EFI_SUCCESS; }

}  // namespace

EFI_STATUS StartPointer() {
  State().protocol = {.Update = Update,
                      .SetClip = SetClip,
                      .Start = Start,
                      .Stop = Stop,
                      .GetPosition = GetPosition,
                      .SetMode = AcceptSetting,
                      .GetButtonState = GetButtonState,
                      .Release = Release,
                      .SetSpeed = AcceptSetting,
                      .IsBusy = IsBusy,
                      .Service = Service};
  return Publish(&State().protocol).status();
}

void ReportPointer(const PointerReport& report) {
  // Reports are dropped while stopped, but states queued earlier can still be taken by Update.
  if (State().stopped) return;
  const ScopedTpl no_other_reports(TPL_NOTIFY);
  const PointerButtonState held = HeldButton(report.buttons);
  Enqueue(report.x, report.y, held);
  // Each notch is a press of its own followed by the held state: a wheel value of 2 queues up,
  // held, up, held. Without the state between them, the second notch would have the same buttons
  // as the first and count as mere motion.
  for (int notch = 0; notch < std::abs(report.wheel); ++notch) {
    Enqueue(report.x, report.y,
            report.wheel > 0 ? PointerButtonState::WheelUp : PointerButtonState::WheelDown);
    Enqueue(report.x, report.y, held);
  }
}

}  // namespace board
