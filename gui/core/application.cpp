#include "gui/core/application.h"

#include <algorithm>
#include <utility>

#include "base/resident.h"
#include "base/services.h"
#include "engine/hooks/hooks.h"
#include "engine/model/dynamic_form_sets.h"
#include "gui/core/animation.h"
#include "gui/core/clock.h"
#include "gui/core/front_end.h"
#include "gui/core/listener.h"
#include "gui/core/scratch_vector.h"
#include "gui/core/timer_manager.h"
#include "gui/input/focus_chain.h"
#include "gui/input/pointer_device.h"
#include "gui/input/pointer_dispatcher.h"
#include "gui/scene/root_view.h"
#include "gui/scene/screen_manager.h"
#include "gui/widgets/widget.h"
#include "platform/firmware/keyboard.h"
#include "textui/input/action_map.h"
#include "uefi/simple_text_input_ex.h"

namespace gui {
namespace {

bool ReadKeyCode(KEY_CODE_PROTOCOL& source, KeyRecord& key) {
  const Result<KeyRecord> read = platform::ReadKeyCode(source);
  if (read) key = *read;
  return static_cast<bool>(read);
}

// Only the focused widget takes keys and clicks, so it is the only one that can be in an edit.
bool IsFocusedWidgetEditing() {
  const CWidget* widget = WidgetOf(GetFocusChain().GetCurrent());
  return widget != nullptr && widget->IsEditing();
}

}  // namespace

GuiApplication::GuiApplication() {
  GuiAddSignalHandler(GuiSignal::Repaint, [] { GetScreenManager().CollectChanges(); });
  GuiAddSignalHandler(GuiSignal::Flush, [] { GetScreenManager().Flush(); });
  GuiAddSignalHandler(GuiSignal::Animate, [] { GetAnimationManager().OnSignal(); });
  AddGuiTimer(CTimerManager::kTickMilliseconds, [] { GetTimerManager().OnTick(); });
}

GuiApplication::~GuiApplication() {
  for (PointerListener* listener : pointer_listeners_) listener->application_ = nullptr;
}

void GuiApplication::InitGuiApplication() {
  key_codes_ = platform::KeySource();
  text_input_ex_ = key_codes_ != nullptr
                       ? nullptr
                       : ProtocolOn<EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL>(System().ConsoleInHandle);
  key_ = {};
  pointer_ = {};
  held_ = Button::None;
  exit_ = false;
  abandoned_ = false;
  for (GuiTimer& timer : timers_) timer.last_tick = NowMilliseconds();
}

void GuiApplication::RunSetupMainLoop() {
  exit_ = false;
  do {
    RunMainPass();
  } while (!exit_ && !abandoned_);
}

void GuiApplication::RunMainPass() {
  ServeSignalsAndInput();
  if (abandoned_) return;
  if (front_end_ != nullptr) front_end_->ShowQueuedPage();
  // A driver's new forms would rebuild the row under the user's hands: they wait for the pass after
  // the edit ends.
  if (!IsFocusedWidgetEditing()) engine::ApplyPackageNotifications();
  GetListenerList().DispatchPendingListeners();
  if (auto* driver = pointer_device_ != nullptr ? pointer_device_->GetDriver() : nullptr) {
    driver->Service(driver);
  }
  GetScreenManager().DestroyRemovedLayers();
}

void GuiApplication::RunModalLoop() {
  // A handler of any older layer may be waiting for this loop to return.
  const uint64_t first_own_layer = GetScreenManager().GetNextSerial();
  modal_close_ = false;
  do {
    ServeSignalsAndInput();
    if (abandoned_) break;
    GetListenerList().DispatchPendingListeners();
    GetScreenManager().DestroyRemovedLayers(first_own_layer);
    if (modal_single_pass_) modal_close_ = true;
  } while (!modal_close_ && !abandoned_);
}

void GuiApplication::Abandon() {
  abandoned_ = true;
  exit_ = true;
  modal_close_ = true;
}

void GuiApplication::RunIdlePass() {
  ServeSignals();
  RunGuiTimers();
  GetListenerList().DispatchPendingListeners();
}

void GuiApplication::ServeSignals() {
  ServeRequest(GuiSignal::Repaint);
  ServeRequest(GuiSignal::Flush);
  ServeRequest(GuiSignal::Animate);
}

void GuiApplication::ServeSignalsAndInput() {
  ServeSignals();
  // A key now would answer a page that is not on the screen.
  if (abandoned_) return;
  if (!input_held_) {
    PollKeyboard();
    PollPointer();
  }
  RunGuiTimers();
}

void GuiApplication::ServeRequest(GuiSignal signal) {
  if ((requests_ & Bit(signal)) == 0) return;
  requests_ &= ~Bit(signal);
  GuiBroadcastSignal(signal);
}

void GuiApplication::GuiAddSignalHandler(GuiSignal signal, std::function<void()> handler) {
  signal_handlers_.push_back({signal, std::move(handler)});
}

void GuiApplication::GuiBroadcastSignal(GuiSignal signal) {
  // A copy, because a handler may add others.
  for (const GuiSignalHandler& handler : ScratchVector(signal_handlers_)) {
    if (handler.signal == signal) handler.call();
  }
}

void GuiApplication::AddGuiTimer(uint32_t period_milliseconds, std::function<void()> tick) {
  timers_.push_back({std::max(period_milliseconds, 1U), NowMilliseconds(), std::move(tick)});
}

void GuiApplication::RunGuiTimers() {
  const uint64_t now = NowMilliseconds();
  // A tick may add timers, or run a modal loop that serves them beyond `now`.
  for (size_t i = 0, count = timers_.size(); i < count; ++i) {
    while (timers_[i].last_tick + timers_[i].period <= now) {
      timers_[i].last_tick += timers_[i].period;
      const auto tick = timers_[i].tick;
      tick();
    }
  }
}

bool GuiApplication::PollKeyboard() {
  KeyRecord key;
  if (!ReadKey(key)) return false;
  DispatchKey(key);
  return true;
}

bool GuiApplication::ReadKey(KeyRecord& key) {
  if (key_codes_ != nullptr) {
    if (!ReadKeyCode(*key_codes_, key)) return false;
    // Dropping the backlog keeps a held key from running on after its release.
    for (KeyRecord dropped; ReadKeyCode(*key_codes_, dropped);) {
    }
    return true;
  }
  EFI_KEY_DATA data{};
  if (text_input_ex_ == nullptr ||
      IsError(text_input_ex_->ReadKeyStrokeEx(text_input_ex_, &data))) {
    return false;
  }
  key = {.scan_code = data.Key.ScanCode,
         .character = data.Key.UnicodeChar,
         .shift_state = data.KeyState.KeyShiftState,
         .toggle_state = data.KeyState.KeyToggleState};
  return true;
}

void GuiApplication::DispatchKey(const KeyRecord& key) {
  key_ = key;
  GetFocusChain().OnKeyAction(engine::GetKeyAction(key_, textui::MapKeyToAction));
}

bool GuiApplication::PollPointer() {
  if (pointer_device_ == nullptr) return false;
  const std::optional<GuiPointerState> state = pointer_device_->ReadPointerState();
  if (!state) return false;
  if (state->wheel_up || state->wheel_down) {
    DispatchKey({.scan_code = state->wheel_up ? SCAN_UP : SCAN_DOWN});
    return true;
  }
  pointer_ = {state->x, state->y};
  // First, because a handler may stay in a modal loop for a long time.
  if (IsScreenOpen()) GetRootView().GetCursorLayer().SetPosition(pointer_.x, pointer_.y);
  HandleButtons(*state);
  return true;
}

bool GuiApplication::DiscardInput() {
  // Bounds that no keyboard buffer or pointer queue reaches, in case a device never runs dry.
  constexpr int kMostKeys = 256;
  bool escape = false;
  for (int i = 0; i < kMostKeys; ++i) {
    KeyRecord key;
    if (key_codes_ != nullptr) {
      if (IsError(key_codes_->ReadKey(key_codes_, &key))) break;
    } else {
      EFI_KEY_DATA data{};
      if (text_input_ex_ == nullptr ||
          IsError(text_input_ex_->ReadKeyStrokeEx(text_input_ex_, &data))) {
        break;
      }
      key = {.scan_code = data.Key.ScanCode, .character = data.Key.UnicodeChar};
    }
    escape = escape || (key.scan_code == SCAN_ESC && key.character == 0);
  }
  DiscardPointerInput();
  return escape;
}

void GuiApplication::DiscardPointerInput() {
  constexpr int kMostReports = 256;
  if (pointer_device_ == nullptr) return;
  POINTER_DRIVER_PROTOCOL* driver = pointer_device_->GetDriver();
  bool moved = false;
  for (int i = 0; i < kMostReports; ++i) {
    const std::optional<GuiPointerState> state = pointer_device_->ReadPointerState();
    if (state) {
      if (state->wheel_up || state->wheel_down) continue;
      pointer_ = {state->x, state->y};
      moved = true;
      // A button that is still down was pressed before: its release is no click.
      held_ = state->button1   ? Button::First
              : state->button2 ? Button::Second
              : state->button3 ? Button::Third
                               : Button::None;
      // A driver queues its reports; it is empty once it is no longer busy.
    } else if (driver == nullptr || !driver->IsBusy(driver)) {
      break;
    }
  }
  // Until the device first reports, the cursor stays where the screen put it.
  if (moved && IsScreenOpen()) GetRootView().GetCursorLayer().SetPosition(pointer_.x, pointer_.y);
}

void GuiApplication::HandleButtons(const GuiPointerState& state) {
  const Button now = state.button1   ? Button::First
                     : state.button2 ? Button::Second
                     : state.button3 ? Button::Third
                                     : Button::None;
  const Button before = std::exchange(held_, now);

  if (now == Button::Third) {
    TellPointerListeners(&PointerListener::OnButton3);
  } else if (now != Button::None && now != before) {
    TellPointerListeners(now == Button::First ? &PointerListener::OnButton1Down
                                              : &PointerListener::OnButton2Down);
  }
  if (before == Button::First && (now == Button::None || now == Button::Second)) {
    TellPointerListeners(&PointerListener::OnButton1Up);
  }
  if (before == Button::Second && now != Button::Second) {
    TellPointerListeners(&PointerListener::OnButton2Up);
  }
  if (now == Button::None || (now == before && now != Button::Third)) {
    TellPointerListeners(&PointerListener::OnPointerMove);
  }
}

void GuiApplication::TellPointerListeners(void (PointerListener::*operation)(platform::Point)) {
  (GetPointerDispatcher().*operation)(pointer_);
  for (PointerListener* listener : ScratchVector(pointer_listeners_)) {
    // An earlier one may have removed it.
    if (std::count(pointer_listeners_.begin(), pointer_listeners_.end(), listener) != 0) {
      (listener->*operation)(pointer_);
    }
  }
}

void GuiApplication::AddPointerListener(PointerListener& listener) {
  if (listener.IsListening()) return;
  listener.application_ = this;
  pointer_listeners_.push_back(&listener);
}

void GuiApplication::RemovePointerListener(PointerListener& listener) {
  listener.application_ = nullptr;
  std::erase(pointer_listeners_, &listener);
}

void GuiApplication::DropPointerListeners() {
  while (!pointer_listeners_.empty()) {
    PointerListener& listener = *pointer_listeners_.front();
    RemovePointerListener(listener);
    listener.OnButton1Up({});
  }
}

PointerListener::~PointerListener() {
  if (application_ != nullptr) application_->RemovePointerListener(*this);
}

GuiApplication& GetGuiApplication() { return Resident<GuiApplication>(); }

}  // namespace gui
