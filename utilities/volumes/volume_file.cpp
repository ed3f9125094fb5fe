#include "utilities/volumes/volume_file.h"

#include <algorithm>

#include "base/byte_reader.h"
#include "base/byte_writer.h"
#include "base/services.h"
#include "platform/text/strings.h"

namespace utilities {
namespace {

constexpr size_t kUsualRecordSize = 288;
constexpr size_t kLargestRecordSize = 0x10000;
// Small enough that a slow stick moves one in a fraction of a second.
constexpr size_t kSliceSize = 0x10000;

// Moves all of a buffer through `transfer(size, at)` a slice at a time; EFI_END_OF_FILE when a
// slice moves no byte.
template <typename Transfer>
EFI_STATUS InSlices(size_t total, Transfer transfer) {
  for (size_t done = 0; done < total;) {
    if (done != 0 && BetweenSlices()) BetweenSlices()();
    size_t size = std::min(kSliceSize, total - done);
    TRY(transfer(&size, done));
    if (size == 0) return EFI_END_OF_FILE;
    done += size;
  }
  return EFI_SUCCESS;
}

// Calls `read(size, buffer)` again when it asks for a larger buffer. The result keeps its whole
// zero-filled length, so that a record with a short name can still be read as its struct.
template <typename Read>
Result<PoolBuffer> ReadRecord(Read read) {
  PoolBuffer record = TRY(PoolBuffer::Allocate(kUsualRecordSize));
  size_t size = record.size();
  EFI_STATUS status = read(&size, record.data());
  if (size > record.size() && size <= kLargestRecordSize) {
    record = TRY(PoolBuffer::Allocate(size));
    status = read(&size, record.data());
  }
  TRY(status);
  if (size == 0) return Error(EFI_END_OF_FILE);
  return record;
}

}  // namespace

Result<VolumeFile> VolumeFile::OpenRoot(EFI_HANDLE volume) {
  auto* file_system = ProtocolOn<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>(volume);
  if (file_system == nullptr) return Error(EFI_NO_MEDIA);
  EFI_FILE_PROTOCOL* root = nullptr;
  TRY(file_system->OpenVolume(file_system, &root));
  return VolumeFile(root);
}

Result<VolumeFile> VolumeFile::Open(const std::u16string& path, OpenMode mode) const {
  EFI_FILE_PROTOCOL* opened = nullptr;
  TRY(file_->Open(file_.get(), &opened, path.c_str(), Raw(mode), 0));
  if (mode == OpenMode::Read) opened->SetPosition(opened, 0);
  return VolumeFile(opened);
}

Result<PoolBuffer> VolumeFile::GetInfo(const Guid& type) const {
  return ReadRecord(
      [&](size_t* size, void* buffer) { return file_->GetInfo(file_.get(), &type, size, buffer); });
}

Result<uint64_t> VolumeFile::VolumeSize() const {
  const PoolBuffer record = TRY(GetInfo(EFI_FILE_SYSTEM_INFO::kGuid));
  return TRY(ReadAt<EFI_FILE_SYSTEM_INFO>(record.bytes())).VolumeSize;
}

bool VolumeFile::IsDirectory() const {
  const auto record = GetInfo(EFI_FILE_INFO::kGuid);
  return record && (ReadAt<EFI_FILE_INFO>(record->bytes())->Attribute & EFI_FILE_DIRECTORY) != 0;
}

Result<PoolBuffer> VolumeFile::ReadWholeFile(size_t max_size) {
  TRY(file_->SetPosition(file_.get(), 0));
  const PoolBuffer record = TRY(GetInfo(EFI_FILE_INFO::kGuid));
  const uint64_t file_size = TRY(ReadAt<EFI_FILE_INFO>(record.bytes())).FileSize;
  if (file_size > max_size) return Error(EFI_BAD_BUFFER_SIZE);
  if (file_size == 0) return Error(EFI_END_OF_FILE);
  PoolBuffer contents = TRY(PoolBuffer::Allocate(file_size));
  TRY(InSlices(contents.size(), [&](size_t* size, size_t at) {
    return file_->Read(file_.get(), size, contents.data() + at);
  }));
  return contents;
}

EFI_STATUS VolumeFile::WriteFileBuffer(ByteSpan data) {
  TRY(file_->SetPosition(file_.get(), 0));
  const EFI_STATUS written = InSlices(data.size(), [&](size_t* size, size_t at) {
    return file_->Write(file_.get(), size, data.data() + at);
  });
  if (written == EFI_END_OF_FILE) return EFI_VOLUME_FULL;
  TRY(written);
  return file_->Flush(file_.get());
}

Result<DirectoryEntry> VolumeFile::ReadEntry() {
  const PoolBuffer record = TRY(ReadRecord(
      [&](size_t* size, void* buffer) { return file_->Read(file_.get(), size, buffer); }));
  const auto info = TRY(ReadAt<EFI_FILE_INFO>(record.bytes()));
  const bool is_directory = (info.Attribute & EFI_FILE_DIRECTORY) != 0;
  return DirectoryEntry{.name = platform::Ucs2Field(record.bytes().subspan(SIZE_OF_EFI_FILE_INFO)),
                        .is_directory = is_directory,
                        .size = is_directory ? 0 : info.FileSize,
                        .modified = info.ModificationTime};
}

EFI_STATUS VolumeFile::Rename(std::u16string_view name) {
  const PoolBuffer record = TRY(GetInfo(EFI_FILE_INFO::kGuid));
  ByteWriter renamed;
  renamed.Append(record.bytes().first(SIZE_OF_EFI_FILE_INFO)).Ucs2String(name);
  renamed.Patch(offsetof(EFI_FILE_INFO, Size), uint64_t{renamed.size()});
  return file_->SetInfo(file_.get(), &EFI_FILE_INFO::kGuid, renamed.size(), renamed.bytes().data());
}

EFI_STATUS VolumeFile::Delete() {
  EFI_FILE_PROTOCOL* file = file_.release();
  return file->Delete(file);
}

std::function<void()>& BetweenSlices() {
  static std::function<void()> between_slices;
  return between_slices;
}

Result<VolumeFile> OpenFileOnVolume(const VolumeList& list, std::u16string_view path,
                                    OpenMode mode) {
  const uint64_t number = ParseVolumeNumber(path);
  const size_t name_start = path.find(u'\\');
  if (name_start == path.npos || path.find(u':') > name_start) return Error(EFI_NOT_FOUND);
  // A volume that is not in the list is one that has gone since it was made.
  if (number >= list.volumes.size()) return Error(EFI_NO_MEDIA);
  const VolumeFile root = TRY(VolumeFile::OpenRoot(list.volumes[number].handle));
  return root.Open(std::u16string(path.substr(name_start)), mode);
}

}  // namespace utilities
