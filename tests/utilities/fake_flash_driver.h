/*
 * A flash driver for tests that logs its calls and takes its results and pace from its fields. The
 * caller writes options before each operation, which then checks and clears them through Note.
 */
#pragma once

#include <functional>
#include <string>
#include <utility>

#include "base/services.h"
#include "protocols/flash_update.h"

namespace tests {

// What a capsule's driver installs. Its operations have no context, so they look it up.
struct FakeFlashDriver : FLASH_UPDATE_PROTOCOL {
  // The information points at this object's own options and remaining, so the object must stay
  // where it was built.
  FakeFlashDriver() : FLASH_UPDATE_PROTOCOL{1, &information, DoFlash, DoCheck} {}

  static FakeFlashDriver& Self() {
    return *static_cast<FakeFlashDriver*>(Locate<FLASH_UPDATE_PROTOCOL>());
  }

  static uint64_t EFIAPI DoCheck(const void*, Progress, size_t) {
    Self().Note("check");
    if (Self().while_checking) Self().while_checking();
    return Self().suits ? 0 : 1;
  }

  static uint64_t EFIAPI DoFlash(const void*, Progress progress, size_t) {
    FakeFlashDriver& self = Self();
    self.Note("flash");
    // The loop calls progress after each decrement: from 4 it sees 3, 2, 1 and 0 left, a second
    // apart.
    for (; self.remaining > 0; progress()) {
      Boot().Stall(1'000'000);
      --self.remaining;
    }
    return self.writes ? 0 : 1;
  }

  // Because options is cleared here, a second call without new options logs a question mark.
  void Note(const char* call) { calls += std::exchange(options, 0) == 0x40101 ? call : "?"; }

  uint32_t options = 0;
  uint32_t remaining = 4;
  FlashInformation information{
      {"KR350-PLUS", "02", "07", "01/02/2027"}, &options, &remaining, "Worn out."};
  bool suits = true;
  bool writes = true;
  EFI_STATUS start_status = EFI_SUCCESS;
  std::string calls;
  std::function<void()> while_checking;  // Say, keys that the user types meanwhile.
};

}  // namespace tests
