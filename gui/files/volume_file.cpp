// Files on file-system volumes.

#include "base/byte_reader.h"
#include "gui/files/device_file.h"
#include "platform/text/strings.h"

namespace gui {
namespace {

// Far more than a record with the longest name needs.
constexpr size_t kMaxInfoSize = 0x10000;

struct FileCloser {
  void operator()(EFI_FILE_PROTOCOL* file) const { file->Close(file); }
};

using OpenFile = std::unique_ptr<EFI_FILE_PROTOCOL, FileCloser>;

class VolumeFile final : public File {
 public:
  VolumeFile(OpenFile file, uint64_t size) : File(size), file_(std::move(file)) {}

 private:
  EFI_STATUS MoveTo(uint64_t position) override {
    return file_->SetPosition(file_.get(), position);
  }

  Result<size_t> ReadAt(uint64_t /*position*/, MutableByteSpan buffer) override {
    size_t count = buffer.size();
    TRY(file_->Read(file_.get(), &count, buffer.data()));
    return count;
  }

  OpenFile file_;
};

Result<OpenFile> OpenRoot(EFI_HANDLE volume) {
  auto* file_system = TRY(RequireOn<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>(volume));
  EFI_FILE_PROTOCOL* root = nullptr;
  TRY(file_system->OpenVolume(file_system, &root));
  return OpenFile(root);
}

Result<PoolBuffer> ReadInfo(EFI_FILE_PROTOCOL& file, const Guid& type, size_t minimum_size) {
  size_t size = 0;
  if (file.GetInfo(&file, &type, &size, nullptr) != EFI_BUFFER_TOO_SMALL || size < minimum_size ||
      size > kMaxInfoSize) {
    return Error(EFI_DEVICE_ERROR);
  }
  PoolBuffer info = TRY(PoolBuffer::Allocate(size));
  TRY(file.GetInfo(&file, &type, &size, info.data()));
  return info;
}

}  // namespace

Result<FileHandle> DeviceFileOpenFs(EFI_HANDLE volume, std::string_view path, uint64_t mode) {
  const OpenFile root = TRY(OpenRoot(volume));
  EFI_FILE_PROTOCOL* opened = nullptr;
  TRY(root->Open(root.get(), &opened, platform::ToWide(path.empty() ? "\\" : path).c_str(), mode,
                 0));
  OpenFile file(opened);
  const PoolBuffer info = TRY(ReadInfo(*file, EFI_FILE_INFO::kGuid, SIZE_OF_EFI_FILE_INFO));
  const uint64_t size = TRY(ReadAt<uint64_t>(info.bytes(), offsetof(EFI_FILE_INFO, FileSize)));
  return std::make_unique<VolumeFile>(std::move(file), size);
}

std::u16string ReadVolumeLabel(EFI_HANDLE volume) {
  const Result<OpenFile> root = OpenRoot(volume);
  if (!root) return {};
  const auto info = ReadInfo(**root, EFI_FILE_SYSTEM_INFO::kGuid, SIZE_OF_EFI_FILE_SYSTEM_INFO);
  return info ? platform::Ucs2Field(info->bytes().subspan(SIZE_OF_EFI_FILE_SYSTEM_INFO)) : u"";
}

}  // namespace gui
