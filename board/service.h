#pragma once

#include <span>

#include "board/diagnostics/debug_log.h"
#include "uefi/status.h"

namespace board {

struct Service {
  const char* name;
  EFI_STATUS (*start)();
};

// A service that fails is logged and left out: the machine should still come up.
inline void StartServices(std::span<const Service> services) {
  for (const Service& service : services) {
    const EFI_STATUS status = service.start();
    if (IsError(status)) Log(u"board: no %a: %r", service.name, status);
  }
}

}  // namespace board
