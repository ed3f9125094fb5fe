#pragma once

#include <string>
#include <string_view>

#include "base/bytes.h"
#include "utilities/volumes/volume_list.h"

namespace utilities {

// Why a file was not saved, as far as the volume's answers tell.
enum class SaveResult : uint8_t {
  Saved,
  // The volume's file system takes no such file: it is not FAT.
  Unsupported,
  Full,
  WriteProtected,
  // The medium has gone.
  Removed,
  // The volume stopped answering or failed: a stick pulled during the save, or one that is broken.
  Unreachable,
};

// Writes a whole file. Under its name there is at each moment the earlier file (or none) or the
// whole new one; should the power or the stick go between the two, the next opening of the folder
// (MendInterruptedSaves) puts the earlier one back. A failure leaves no part of it behind, and an
// earlier file of that name as it was.
SaveResult SaveFile(const VolumeList& list, const std::u16string& path, ByteSpan data);

// Whether a name is that of the draft or the backup that a save keeps while it runs.
bool IsSaveLeftover(std::u16string_view name);

// Mends what saves that were cut short left in a folder ("fs0:\A\"): a file of which only the
// backup is left gets it back under its name, and drafts, and backups of files that are there, are
// deleted. What cannot be mended now stays for the next opening. Fails only when the folder
// cannot be read. Meant for the sticks, where saves go: elsewhere such names are not ours.
EFI_STATUS MendInterruptedSaves(const VolumeList& list, std::u16string_view folder);

}  // namespace utilities
