#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "gui/input/pointer_listener.h"
#include "platform/graphics/geometry.h"
#include "protocols/key_code.h"

struct EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL;

namespace gui {

class FrontEnd;
class PointerDevice;
struct GuiPointerState;

// Work that is asked for at any time and done once, at the start of the next pass.
enum class GuiSignal : uint8_t { Repaint = 1, Flush = 2, Animate = 3 };

// Which key, if any, is committing an edit box's text right now. Board code can read the value.
enum class EditKeyState : uint8_t { None = 0, Plus = 1, Minus = 2 };

// The polling loops, and the input that they read. No pass ever waits.
class GuiApplication {
 public:
  GuiApplication();
  ~GuiApplication();

  // Neither is owned; both may be null.
  void SetFrontEnd(FrontEnd* front_end) { front_end_ = front_end; }
  FrontEnd* GetFrontEnd() const { return front_end_; }
  void SetPointerDevice(PointerDevice* device) { pointer_device_ = device; }
  PointerDevice* GetPointerDevice() const { return pointer_device_; }

  // Finds the keyboard, restarts the timers' clock and forgets the last session's input.
  void InitGuiApplication();

  // ---- Loops ----

  // Runs passes until one ends with the exit flag set. The flag is cleared first.
  void RunSetupMainLoop();
  // Drivers' form-package changes are applied here, but not while the focused widget is editing:
  // they wait for the first pass after the edit.
  void RunMainPass();
  void SetExitFlag(bool exit = true) { exit_ = exit; }
  bool GetExitFlag() const { return exit_; }

  // The same for dialogs, but without page switches and form-package changes. All modal loops
  // share the one flag, so closing an inner loop closes the outer ones unless it is cleared again.
  void RunModalLoop();
  void SetModalCloseFlag(bool close = true) { modal_close_ = close; }
  bool GetModalCloseFlag() const { return modal_close_; }
  // While this is set a modal loop ends after one pass: a way to get a progress box drawn.
  void SetModalSinglePass(bool single) { modal_single_pass_ = single; }
  bool GetModalSinglePass() const { return modal_single_pass_; }

  // For a session that cannot go on: ends the main loop and every modal loop at its next pass, and
  // each loop started later after one pass, until InitGuiApplication. The screen draws no more.
  void Abandon();
  bool IsAbandoned() const { return abandoned_; }

  // While the input is held, the passes of every loop draw and run the timers but leave the
  // keyboard and the pointer alone: code that blocks the loop reads them itself.
  void HoldInput(bool held) { input_held_ = held; }
  bool IsInputHeld() const { return input_held_; }
  // One pass without input, for code that blocks the loop: signals, timers and listeners.
  void RunIdlePass();

  // ---- Signals and timers ----

  void Request(GuiSignal signal) { requests_ |= Bit(signal); }
  // If the signal is requested, clears the request and broadcasts it now.
  void ServeRequest(GuiSignal signal);
  void GuiAddSignalHandler(GuiSignal signal, std::function<void()> handler);
  void GuiBroadcastSignal(GuiSignal signal);

  // For good; widgets use CTimerManager. Ticks that a busy loop has missed are made up at once.
  void AddGuiTimer(uint32_t period_milliseconds, std::function<void()> tick);
  void RunGuiTimers();

  // ---- Keyboard ----

  // Dispatches at most one key, and says whether there was one.
  bool PollKeyboard();
  // Maps the key to an action and hands that to the focus chain.
  void DispatchKey(const KeyRecord& key);
  // The key being dispatched, or else the last one.
  const KeyRecord& GetKeyRecord() const { return key_; }
  // The standard protocol stands in for a missing key-code protocol.
  bool UsesTextInputEx() const { return text_input_ex_ != nullptr; }

  EditKeyState GetEditKeyState() const { return edit_key_state_; }
  void SetEditKeyState(EditKeyState state) { edit_key_state_ = state; }

  // ---- Pointer ----

  // Says whether the device had anything to report. The wheel acts as the Up and Down keys.
  bool PollPointer();
  platform::Point GetPointerPosition() const { return pointer_; }
  // Before a modal loop that a press has opened: the next report of the button is a new press.
  void ForgetButton1() { held_ = Button::None; }

  // Drops the keys that are waiting and the pointer's clicks, so that nothing typed or clicked
  // before a question was drawn answers it. The cursor still follows the pointer. Says whether
  // Esc was among the keys.
  bool DiscardInput();

  // Listeners are called in the order in which they were added, after the pointer dispatcher.
  void AddPointerListener(PointerListener& listener);
  void RemovePointerListener(PointerListener& listener);
  // Sends every listener but the dispatcher a release, and removes it.
  void DropPointerListeners();

 private:
  enum class Button : uint8_t { None, First, Second, Third };

  struct GuiSignalHandler {
    GuiSignal signal;
    std::function<void()> call;
  };

  struct GuiTimer {
    uint32_t period;
    uint64_t last_tick;
    std::function<void()> tick;
  };

  static constexpr uint32_t Bit(GuiSignal signal) { return 1U << static_cast<uint32_t>(signal); }

  void ServeSignals();
  void ServeSignalsAndInput();
  void DiscardPointerInput();
  bool ReadKey(KeyRecord& key);
  void HandleButtons(const GuiPointerState& state);
  void TellPointerListeners(void (PointerListener::*operation)(platform::Point));

  FrontEnd* front_end_ = nullptr;
  bool exit_ = false;
  bool modal_close_ = false;
  bool modal_single_pass_ = false;
  bool input_held_ = false;
  bool abandoned_ = false;

  uint32_t requests_ = 0;
  std::vector<GuiSignalHandler> signal_handlers_;
  std::vector<GuiTimer> timers_;

  KEY_CODE_PROTOCOL* key_codes_ = nullptr;
  EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL* text_input_ex_ = nullptr;
  KeyRecord key_{};
  EditKeyState edit_key_state_ = EditKeyState::None;

  PointerDevice* pointer_device_ = nullptr;
  platform::Point pointer_;
  Button held_ = Button::None;
  std::vector<PointerListener*> pointer_listeners_;
};

GuiApplication& GetGuiApplication();

}  // namespace gui
