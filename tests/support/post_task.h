#pragma once

// For the drivers of tests/qemu/drivers/, which link nothing from the host tests.

#include "base/owners.h"
#include "base/resident.h"
#include "platform/firmware/signals.h"
#include "protocols/board_boot.h"

namespace tests {

// Has the board run `task` during POST, at TPL_APPLICATION.
template <void (*kTask)()>
EFI_STATUS RunDuringPost() {
  struct Task {
    static void EFIAPI Run(BOARD_POST_TASK_PROTOCOL* /*self*/) { kTask(); }

    BOARD_POST_TASK_PROTOCOL protocol{Run};
    InstalledProtocol installed;
  };
  Task& task = Resident<Task>();
  task.installed = TRY(InstalledProtocol::Install(nullptr, &task.protocol));
  return EFI_SUCCESS;
}

// Appears in the board's log as "debug <text>".
template <typename... Args>
void Say(std::u16string_view format, const Args&... args) {
  platform::DebugPrint(platform::DebugLevel::Info, format, args...);
}

}  // namespace tests
