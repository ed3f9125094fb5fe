#include "utilities/volumes/save_file.h"

#include "utilities/volumes/volume_file.h"

namespace utilities {
namespace {

constexpr char16_t kDraftSuffix[] = u".~new";
constexpr char16_t kBackupSuffix[] = u".~old";

SaveResult Failure(EFI_STATUS status, SaveResult otherwise) {
  switch (status) {
    case EFI_WRITE_PROTECTED:
    case EFI_ACCESS_DENIED:
      return SaveResult::WriteProtected;
    case EFI_NO_MEDIA:
    case EFI_MEDIA_CHANGED:
      return SaveResult::Removed;
    case EFI_VOLUME_FULL:
      return SaveResult::CannotWrite;
    default:
      return otherwise;
  }
}

// What a save that lost its power has left behind.
void DeleteLeftover(const VolumeList& list, const std::u16string& path) {
  if (auto file = OpenFileOnVolume(list, path, OpenMode::Change)) file->Delete();
}

// The file that the save replaces. A save that lost its power between setting the old file aside
// and putting the new one in its place left no file under the name: the old one comes back.
Result<VolumeFile> OpenOldFile(const VolumeList& list, const std::u16string& path,
                               std::u16string_view name) {
  auto old = OpenFileOnVolume(list, path, OpenMode::Change);
  if (old || old.status() != EFI_NOT_FOUND) return old;
  auto backup = OpenFileOnVolume(list, path + kBackupSuffix, OpenMode::Change);
  if (!backup || IsError(backup->Rename(name))) return old;
  return backup;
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

SaveResult SaveFile(const VolumeList& list, const std::u16string& path, ByteSpan data) {
  const std::u16string_view name = std::u16string_view(path).substr(path.rfind(u'\\') + 1);
  auto old = OpenOldFile(list, path, name);
  if (old) {
    if (old->IsDirectory()) return SaveResult::CannotCreate;
    DeleteLeftover(list, path + kBackupSuffix);
  } else if (old.status() != EFI_NOT_FOUND) {
    return Failure(old.status(), SaveResult::CannotCreate);
  }
  DeleteLeftover(list, path + kDraftSuffix);

  // Even a new file is drafted first, so that its name never holds a part of it.
  auto file = OpenFileOnVolume(list, path + kDraftSuffix, OpenMode::Create);
  if (!file) return Failure(file.status(), SaveResult::CannotCreate);
  EFI_STATUS status = file->WriteFileBuffer(data);
  if (!IsError(status)) status = old ? Replace(*old, *file, name) : file->Rename(name);
  if (!IsError(status)) return SaveResult::Saved;
  file->Delete();
  return Failure(status, SaveResult::CannotWrite);
}

}  // namespace utilities
