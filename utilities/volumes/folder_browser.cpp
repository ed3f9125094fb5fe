#include "utilities/volumes/folder_browser.h"

#include <algorithm>

#include "platform/text/format.h"
#include "utilities/volumes/save_file.h"

namespace utilities {
namespace {

using platform::WideSPrint;

constexpr size_t kMaxPathLength = 349;
// What a FAT folder can hold. A damaged one may never end.
constexpr size_t kMaxEntries = 0xFFFF;

// A save's draft or backup is never offered: it is not the file that the user saved.
bool IsListed(const DirectoryEntry& entry, const NamePatterns& patterns) {
  if (entry.is_directory) return entry.name != u".";
  if (IsSaveLeftover(entry.name)) return false;
  return entry.name.find(patterns[0]) != entry.name.npos ||
         entry.name.find(patterns[1]) != entry.name.npos;
}

struct Folder {
  DirectoryListing listed;
  // Of a save that was cut short.
  bool has_leftovers = false;
};

Result<Folder> ReadFolder(const VolumeList& list, std::u16string_view folder,
                          const NamePatterns& patterns) {
  VolumeFile directory = TRY(OpenFileOnVolume(list, folder, OpenMode::Read));
  Folder read;
  for (size_t count = 0; count < kMaxEntries; ++count) {
    auto entry = directory.ReadEntry();
    // A folder that cannot be read is not an empty one.
    if (!entry && entry.status() != EFI_END_OF_FILE) return Error(entry.status());
    if (!entry) break;
    read.has_leftovers |= !entry->is_directory && IsSaveLeftover(entry->name);
    if (IsListed(*entry, patterns)) read.listed.push_back(std::move(*entry));
  }
  return read;
}

// Only the sticks are written by the utilities: what looks like a leftover on another volume is
// someone else's file, and browsing for a capsule there changes nothing.
bool IsOnStick(const VolumeList& list, std::u16string_view folder) {
  const uint64_t number = ParseVolumeNumber(folder);
  return number < list.volumes.size() && list.volumes[number].is_usb();
}

std::vector<EFI_HANDLE> AnsweringHandles(const VolumeList& list) {
  std::vector<EFI_HANDLE> handles;
  for (const Volume& volume : list.volumes) handles.push_back(volume.handle);
  return handles;
}

// A volume's root is its own parent.
std::u16string ParentOf(const std::u16string& folder) {
  const size_t separator = folder.rfind(u'\\', folder.size() - 2);
  return separator == folder.npos ? folder : folder.substr(0, separator + 1);
}

}  // namespace

Result<DirectoryListing> ListDirectory(const VolumeList& list, std::u16string_view folder,
                                       const NamePatterns& patterns) {
  Folder read = TRY(ReadFolder(list, folder, patterns));
  // What a save that was cut short left is mended before anyone sees the folder.
  if (read.has_leftovers && IsOnStick(list, folder) &&
      !IsError(MendInterruptedSaves(list, folder))) {
    read = TRY(ReadFolder(list, folder, patterns));
  }
  return std::move(read.listed);
}

EFI_STATUS FolderBrowser::OpenVolume(const Volume& volume) {
  path_ = volume.name;
  return Reread();
}

EFI_STATUS FolderBrowser::EnterFolder(const std::u16string& name) {
  std::u16string folder = name == u".." ? ParentOf(path_) : path_ + name + u'\\';
  if (folder.size() > kMaxPathLength) return EFI_BAD_BUFFER_SIZE;
  listing_ = TRY(ListDirectory(list_, folder, patterns_));
  path_ = std::move(folder);
  return EFI_SUCCESS;
}

EFI_STATUS FolderBrowser::Reread() {
  listing_.clear();
  listing_ = TRY(ListDirectory(list_, path_, patterns_));
  return EFI_SUCCESS;
}

VolumeChange FolderBrowser::FollowVolumes(Recheck recheck) {
  if (recheck == Recheck::IfChanged && !list_.IsOutdated()) return VolumeChange::None;
  const uint64_t number = path_.empty() ? UINT64_MAX : ParseVolumeNumber(path_);
  const Volume* shown = number < list_.volumes.size() ? &list_.volumes[number] : nullptr;
  const EFI_HANDLE handle = shown != nullptr ? shown->handle : nullptr;
  const size_t name_length = shown != nullptr ? shown->name.size() : 0;
  VolumeList now = ListVolumes();
  // The same volumes answer, under the same names: the path and the listing hold.
  const bool same = AnsweringHandles(now) == AnsweringHandles(list_);
  list_ = std::move(now);
  if (same) return VolumeChange::None;
  for (const Volume& volume : list_.volumes) {
    if (handle == nullptr || volume.handle != handle) continue;
    path_ = volume.name + path_.substr(name_length);
    Reread();
    return VolumeChange::Kept;
  }
  path_.clear();
  listing_.clear();
  return VolumeChange::Lost;
}

Result<PoolBuffer> FolderBrowser::ReadFile(const std::u16string& name, size_t max_size) const {
  return TRY(OpenFileOnVolume(list_, path_ + name, OpenMode::Read)).ReadWholeFile(max_size);
}

std::u16string ListingLine(const DirectoryEntry& entry) {
  const EFI_TIME& time = entry.modified;
  const std::u16string size = entry.is_directory ? u"<DIR>" : WideSPrint(u"%ld", entry.size);
  // The sizes end in one column. A digit is as wide as two blanks and a fifth.
  constexpr size_t kColumnDigits = 12;
  const size_t blanks = (kColumnDigits - std::min(size.size(), kColumnDigits - 1)) * 11 / 5;
  return WideSPrint(u"%02d/%02d/%04d %02d:%02d%s%s        %s", time.Month, time.Day, time.Year,
                    time.Hour, time.Minute, std::u16string(blanks, u' '), size, entry.name);
}

}  // namespace utilities
