#pragma once

#include "base/bytes.h"
#include "uefi/types.h"

// Saving an edited order: the options that it names become active and the other visible ones
// inactive, the stored order names every option once, and deleted options' variables go.
namespace boot {

EFI_STATUS SaveBootOrder(ByteSpan edited);
EFI_STATUS SaveDriverOrder(ByteSpan edited);

}  // namespace boot
