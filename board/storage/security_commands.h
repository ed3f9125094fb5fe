#pragma once

#include <optional>

#include "base/bytes.h"
#include "protocols/storage_bus.h"

// The ATA security commands of the simulated SATA disk, which the emulator's disk does not know.
namespace board {

// The outcome of a security command; nothing for any other command, which is the disk's own.
std::optional<EFI_STATUS> RunSecurityCommand(EFI_HANDLE disk, const StorageCommand& command);

// Adds the state of the security feature to the disk's answer to IDENTIFY DEVICE.
void AddSecurityWords(MutableByteSpan identify);

}  // namespace board
