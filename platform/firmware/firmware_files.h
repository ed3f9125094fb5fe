#pragma once

#include "base/owners.h"
#include "uefi/firmware_volume2.h"

namespace platform {

// One section of a file in the volume, without the section's header.
Result<PoolBuffer> ReadSection(const EFI_FIRMWARE_VOLUME2_PROTOCOL& volume, const Guid& file,
                               EFI_SECTION_TYPE type, size_t instance = 0);

// The raw section of a file, from the first firmware volume that has it.
Result<PoolBuffer> ReadFvRawSection(const Guid& file);

}  // namespace platform
