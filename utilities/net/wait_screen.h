#pragma once

#include <cstdint>
#include <functional>

#include "uefi/types.h"

namespace utilities::net {

// The screen while the update blocks the loop with a network call. The clock goes on and the busy
// sign turns; the page takes no input meanwhile, and Esc gives the wait up, so that every wait
// inside ends with EFI_ABORTED. When it ends, the screen is drawn and whatever was typed or clicked
// before is dropped, so that it answers nothing that the outcome shows.
class WaitScreen {
 public:
  // `show_busy` shows or hides the busy sign.
  explicit WaitScreen(std::function<void(bool)> show_busy);
  ~WaitScreen();
  WaitScreen(const WaitScreen&) = delete;
  WaitScreen& operator=(const WaitScreen&) = delete;

 private:
  EFI_STATUS Serve();

  std::function<void(bool)> show_busy_;
  std::function<EFI_STATUS()> outer_;
  bool held_before_;
  bool given_up_ = false;
  uint64_t last_pass_ = 0;
};

// Whether the user has given up the wait that runs.
bool WaitGivenUp();

}  // namespace utilities::net
