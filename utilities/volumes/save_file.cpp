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

// At each moment one of the two is complete on the medium.
EFI_STATUS Replace(VolumeFile& old, VolumeFile& draft, const std::u16string& name) {
  TRY(old.Rename(name + kBackupSuffix));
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
  auto old = OpenFileOnVolume(list, path, OpenMode::Change);
  if (old) {
    if (old->IsDirectory()) return SaveResult::CannotCreate;
    DeleteLeftover(list, path + kDraftSuffix);
    DeleteLeftover(list, path + kBackupSuffix);
  } else if (old.status() != EFI_NOT_FOUND) {
    return Failure(old.status(), SaveResult::CannotCreate);
  }

  auto file = OpenFileOnVolume(list, old ? path + kDraftSuffix : path, OpenMode::Create);
  if (!file) return Failure(file.status(), SaveResult::CannotCreate);
  EFI_STATUS status = file->WriteFileBuffer(data);
  if (!IsError(status) && old) status = Replace(*old, *file, path.substr(path.rfind(u'\\') + 1));
  if (!IsError(status)) return SaveResult::Saved;
  file->Delete();
  return Failure(status, SaveResult::CannotWrite);
}

}  // namespace utilities
