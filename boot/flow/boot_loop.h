#pragma once

#include "uefi/status.h"

namespace boot {

// Why the flow is still running after it has tried to boot.
struct BootOutcome {
  enum class Kind { HandedBack, SetupRequested, NothingBooted };

  Kind kind;
  EFI_STATUS status = EFI_SUCCESS;  // Of the launch that was handed back.
};

// Launches BootNext and then the enabled options of BootOrder in turn.
BootOutcome BootConfiguredOptions();

// Says that there is nothing to boot, and waits for a key, which it leaves unread.
void ReportNoBootOption();

}  // namespace boot
