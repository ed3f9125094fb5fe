/*
 * Answers the console control protocol from one stored mode, which starts as text, is changed
 * through the protocol's SetMode and can be read back with mode().
 */
#pragma once

#include "protocols/console_control.h"
#include "tests/host_firmware/calls.h"

namespace host {

// Stands in for a board's console control. It only remembers the mode.
class ConsoleControl {
 public:
  ConsoleControl() {
    protocol_.GetMode = Operation<Call::GetConsoleMode, &ConsoleControl::GetMode>;
    protocol_.SetMode = Operation<Call::SetConsoleMode, &ConsoleControl::SetMode>;
    protocol_.LockStdIn = Unsupported;
  }

  ConsoleMode mode() const { return mode_; }
  CONSOLE_CONTROL_PROTOCOL* protocol() { return &protocol_; }

 private:
  EFI_STATUS GetMode(ConsoleMode* mode, bool* graphics_exists, bool* std_in_locked) const {
    // A caller may pass null for each answer it does not want. Graphics counts as present and
    // standard input as unlocked, whatever mode is set.
    if (mode != nullptr) *mode = mode_;
    if (graphics_exists != nullptr) *graphics_exists = true;
    if (std_in_locked != nullptr) *std_in_locked = false;
    return EFI_SUCCESS;
  }
  EFI_STATUS SetMode(ConsoleMode mode) {
    mode_ = mode;
    return EFI_SUCCESS;
  }

  Interface<CONSOLE_CONTROL_PROTOCOL, ConsoleControl> protocol_{this};
  ConsoleMode mode_ = ConsoleMode::Text;
};

}  // namespace host
