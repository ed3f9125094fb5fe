#pragma once

// How the driver tells the rest of the firmware what it is doing.

#include "uefi/status_code.h"

namespace platform {

// Installs the GUID without an interface and at once removes it, so that the notifications that
// other drivers registered for it run.
void SignalStageGuid(const Guid& stage);

// Runs the notifications of every event in the group.
EFI_STATUS SignalEventGroup(const Guid& group);

// Fails with EFI_NOT_FOUND on a platform without the status-code protocol.
EFI_STATUS ReportStatusCode(uint32_t type, uint32_t value);

}  // namespace platform
