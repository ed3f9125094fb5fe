#pragma once

#include <array>

#include "base/owners.h"

namespace boot {

// While it lives, a UEFI shell that starts is given a clean text screen.
class ShellWatch {
 public:
  ShellWatch();
  ShellWatch(const ShellWatch&) = delete;
  ShellWatch& operator=(const ShellWatch&) = delete;

 private:
  static void EFIAPI OnShellStarted(EFI_EVENT event, void* watch);

  std::array<Event, 2> events_;
};

}  // namespace boot
