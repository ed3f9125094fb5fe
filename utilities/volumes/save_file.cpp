#include "utilities/volumes/save_file.h"

#include <algorithm>
#include <vector>

#include "platform/text/strings.h"
#include "utilities/volumes/volume_file.h"

namespace utilities {
namespace {

constexpr char16_t kDraftSuffix[] = u".~new";
constexpr char16_t kBackupSuffix[] = u".~old";
constexpr size_t kSuffixLength = std::u16string_view(kDraftSuffix).size();
// What a FAT folder can hold. A damaged one may never end.
constexpr size_t kMaxEntries = 0xFFFF;

// FAT compares names without case.
bool HasSuffix(std::u16string_view name, std::u16string_view suffix) {
  return name.size() > suffix.size() &&
         platform::ToLower(std::u16string(name.substr(name.size() - suffix.size()))) == suffix;
}

SaveResult Failure(EFI_STATUS status) {
  switch (status) {
    case EFI_WRITE_PROTECTED:
    case EFI_ACCESS_DENIED:
      return SaveResult::WriteProtected;
    case EFI_NO_MEDIA:
    case EFI_MEDIA_CHANGED:
      return SaveResult::Removed;
    case EFI_VOLUME_FULL:
    case EFI_OUT_OF_RESOURCES:
      return SaveResult::Full;
    case EFI_UNSUPPORTED:
      return SaveResult::Unsupported;
    default:
      // A device error, a time-out, a volume that is no longer there.
      return SaveResult::Unreachable;
  }
}

void DeleteLeftover(const VolumeList& list, const std::u16string& path) {
  if (auto file = OpenFileOnVolume(list, path, OpenMode::Change)) file->Delete();
}

// A save of `path` that was cut short between setting the old file aside and giving the new one
// its name left no file under the name: the old one comes back.
void MendSave(const VolumeList& list, const std::u16string& path) {
  const std::u16string name = path.substr(path.rfind(u'\\') + 1);
  if (auto backup = OpenFileOnVolume(list, path + kBackupSuffix, OpenMode::Change)) {
    const auto file = OpenFileOnVolume(list, path, OpenMode::Read);
    if (file) {
      backup->Delete();
    } else if (file.status() == EFI_NOT_FOUND) {
      backup->Rename(name);
    }
  }
  DeleteLeftover(list, path + kDraftSuffix);
}

// At each moment one of the two is complete on the medium.
EFI_STATUS Replace(VolumeFile& old, VolumeFile& draft, std::u16string_view name) {
  TRY(old.Rename(std::u16string(name) + kBackupSuffix));
  const EFI_STATUS status = draft.Rename(name);
  if (IsError(status)) {
    old.Rename(name);
  } else {
    old.Delete();
  }
  return status;
}

}  // namespace

bool IsSaveLeftover(std::u16string_view name) {
  return HasSuffix(name, kDraftSuffix) || HasSuffix(name, kBackupSuffix);
}

EFI_STATUS MendInterruptedSaves(const VolumeList& list, std::u16string_view folder) {
  std::vector<std::u16string> interrupted;
  {
    VolumeFile directory = TRY(OpenFileOnVolume(list, folder, OpenMode::Read));
    for (size_t count = 0; count < kMaxEntries; ++count) {
      auto entry = directory.ReadEntry();
      if (!entry && entry.status() != EFI_END_OF_FILE) return entry.status();
      if (!entry) break;
      if (entry->is_directory || !IsSaveLeftover(entry->name)) continue;
      std::u16string name = entry->name.substr(0, entry->name.size() - kSuffixLength);
      if (std::find(interrupted.begin(), interrupted.end(), name) == interrupted.end()) {
        interrupted.push_back(std::move(name));
      }
    }
  }
  for (const std::u16string& name : interrupted) MendSave(list, std::u16string(folder) + name);
  return EFI_SUCCESS;
}

SaveResult SaveFile(const VolumeList& list, const std::u16string& path, ByteSpan data) {
  const size_t name_start = path.rfind(u'\\') + 1;
  const std::u16string_view name = std::u16string_view(path).substr(name_start);
  // A folder that cannot be read cannot be written either.
  const EFI_STATUS mended =
      MendInterruptedSaves(list, std::u16string_view(path).substr(0, name_start));
  if (IsError(mended)) return Failure(mended);
  auto old = OpenFileOnVolume(list, path, OpenMode::Change);
  if (old) {
    if (old->IsDirectory()) return SaveResult::Unreachable;
    DeleteLeftover(list, path + kBackupSuffix);
  } else if (old.status() != EFI_NOT_FOUND) {
    return Failure(old.status());
  }
  const std::u16string draft = path + kDraftSuffix;
  DeleteLeftover(list, draft);

  // Even a new file is drafted first, so that its name never holds a part of it.
  auto file = OpenFileOnVolume(list, draft, OpenMode::Create);
  if (!file) return Failure(file.status());
  EFI_STATUS status = file->WriteFileBuffer(data);
  if (!IsError(status)) status = old ? Replace(*old, *file, name) : file->Rename(name);
  if (!IsError(status)) return SaveResult::Saved;
  file->Delete();
  return Failure(status);
}

}  // namespace utilities
