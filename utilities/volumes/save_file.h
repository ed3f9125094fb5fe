#pragma once

#include <string>

#include "base/bytes.h"
#include "utilities/volumes/volume_list.h"

namespace utilities {

enum class SaveResult : uint8_t { Saved, CannotCreate, CannotWrite, WriteProtected, Removed };

// Writes a whole file. Under its name there is at each moment the earlier file (or none) or the
// whole new one, even when the power goes; a failure leaves no part of it behind, and an earlier
// file of that name as it was.
SaveResult SaveFile(const VolumeList& list, const std::u16string& path, ByteSpan data);

}  // namespace utilities
