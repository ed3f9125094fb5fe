#pragma once

// How the driver tells the rest of the firmware what it is doing.

#include "platform/text/format.h"
#include "uefi/status_code.h"

namespace platform {

// Installs the GUID without an interface and at once removes it, so that the notifications that
// other drivers registered for it run.
void SignalStageGuid(const Guid& stage);

// Runs the notifications of every event in the group.
EFI_STATUS SignalEventGroup(const Guid& group);

// Fails with EFI_NOT_FOUND on a platform without the status-code protocol.
EFI_STATUS ReportStatusCode(uint32_t type, uint32_t value);

enum class DebugLevel : uint32_t { Info = 0x00000040, Error = 0x80000000 };

// The type of a debug report's data: a 32-bit DebugLevel, then terminated ASCII text.
inline constexpr Guid kDebugTextGuid{"2F7B9D14-E6A3-4C85-B021-8D5C3E79F4A6"};

// Sends a text for engineers to the status-code protocol. It must hold no secret.
void ReportDebugText(DebugLevel level, std::u16string_view text);

template <typename... Args>
void DebugPrint(DebugLevel level, std::u16string_view format, const Args&... args) {
  ReportDebugText(level, WideSPrint(format, args...));
}

}  // namespace platform
