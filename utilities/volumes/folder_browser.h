#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "utilities/volumes/volume_file.h"
#include "utilities/volumes/volume_list.h"

namespace utilities {

using DirectoryListing = std::vector<DirectoryEntry>;
// Case-sensitive parts of a file's name, such as {".cap", ".CAP"}.
using NamePatterns = std::array<std::u16string_view, 2>;

// The folders (with "..", without ".") and the files that match, in the file system's order.
Result<DirectoryListing> ListDirectory(const VolumeList& list, std::u16string_view folder,
                                       const NamePatterns& patterns);

enum class VolumeChange : uint8_t {
  None,
  // The volume that is shown is still there; its path may have another number now.
  Kept,
  // It has gone: there is no path and no listing until the caller opens another volume.
  Lost,
};

enum class Recheck : uint8_t {
  // Only when the platform's handles have changed; until then no volume is asked anything.
  IfChanged,
  // After an operation on the volume failed. Every volume is asked again.
  Always,
};

// A place in the folders of the volumes, and the listing that the user sees of it.
class FolderBrowser {
 public:
  FolderBrowser(VolumeList list, const NamePatterns& patterns)
      : list_(std::move(list)), patterns_(patterns) {}

  const VolumeList& list() const { return list_; }
  // Ends with a backslash; empty once the volume was lost.
  const std::u16string& path() const { return path_; }
  const DirectoryListing& listing() const { return listing_; }

  // Goes to the volume's root. When that cannot be read, the listing is empty.
  EFI_STATUS OpenVolume(const Volume& volume);
  // Enters a folder of the listing. A failure changes nothing.
  EFI_STATUS EnterFolder(const std::u16string& name);
  EFI_STATUS Reread();
  // Takes the volumes as they are now, when one has come or gone since the list was made; with
  // Recheck::Always also when none has, since a pulled stick's handle may stay for minutes after a
  // failed write: a volume that no longer answers is left out then.
  VolumeChange FollowVolumes(Recheck recheck = Recheck::IfChanged);

  Result<PoolBuffer> ReadFile(const std::u16string& name, size_t max_size) const;

 private:
  VolumeList list_;
  NamePatterns patterns_;
  std::u16string path_ = u"fs0:\\";
  DirectoryListing listing_;
};

// An entry as a line of a file list: date and time, size or "<DIR>", and name.
std::u16string ListingLine(const DirectoryEntry& entry);

}  // namespace utilities
