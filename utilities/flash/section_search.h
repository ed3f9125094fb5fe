#pragma once

#include <optional>
#include <vector>

#include "base/bytes.h"
#include "base/owners.h"
#include "base/result.h"
#include "uefi/firmware_volume2.h"

// Finds files and sections in a firmware image, through nested volumes and packed sections. The
// image need not be trusted: sizes, nesting and the amount that is unpacked are all bounded.
namespace utilities {

// Bytes of the searched image, or of something that was unpacked from it and is kept here.
struct FoundBytes {
  ByteSpan data;
  std::vector<PoolBuffer> unpacked;
};

struct FoundFile {
  EFI_FV_FILETYPE type = 0;
  FoundBytes body;
};

// The file of that name, in the volumes that start at multiples of 4096 bytes or in those that they
// hold. EFI_NOT_FOUND when there is none.
Result<FoundFile> FindFirmwareVolume(ByteSpan image, const Guid& file);

// The data of the file's first section of a type. Without a file, the image is a stream of
// sections.
Result<FoundBytes> FindCapsuleFileSection(ByteSpan image, const std::optional<Guid>& file,
                                          EFI_SECTION_TYPE type);

}  // namespace utilities
