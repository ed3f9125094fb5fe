#include "gui/files/file.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/state.h"
#include "gui/files/built_in_font.h"
#include "gui/files/device_file.h"
#include "gui/files/device_name.h"
#include "platform/text/strings.h"
#include "uefi/loaded_image.h"

namespace gui {
namespace {

constexpr std::string_view kFileScheme = "file://";

// The search names volumes by a single digit.
constexpr size_t kSearchedVolumes = 10;

class MemoryFile final : public File {
 public:
  explicit MemoryFile(ByteSpan data) : File(data.size()), data_(data) {}

  EFI_STATUS FileSeek(int64_t offset, SeekOrigin origin) override {
    if (offset > static_cast<int64_t>(data_.size())) return EFI_INVALID_PARAMETER;
    const EFI_STATUS status = File::FileSeek(origin == SeekOrigin::End ? 0 : offset, origin);
    return IsError(status) ? EFI_INVALID_PARAMETER : status;
  }

 private:
  Result<size_t> ReadAt(uint64_t position, MutableByteSpan buffer) override {
    std::memcpy(buffer.data(), &data_[position], buffer.size());
    return buffer.size();
  }

  ByteSpan data_;
};

// "fs", digits, a colon and a backslash.
bool StartsWithVolumeName(std::string_view path) {
  if (!StartsWithIgnoringCase(path, "fs")) return false;
  const size_t end = path.find_first_not_of("0123456789", 2);
  return end > 2 && end != std::string_view::npos && path.substr(end).starts_with(":\\");
}

EFI_HANDLE DriversOwnDevice() {
  EFI_HANDLE image = engine::State().image_handle;
  const auto* loaded = image != nullptr ? ProtocolOn<EFI_LOADED_IMAGE_PROTOCOL>(image) : nullptr;
  return loaded != nullptr ? loaded->DeviceHandle : nullptr;
}

FileHandle SearchVolumes(std::string_view path, uint64_t mode) {
  std::vector<EFI_HANDLE> volumes = HandlesWith<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>();
  volumes.resize(std::min(volumes.size(), kSearchedVolumes));
  const std::string from_root = "\\" + std::string(path);

  EFI_HANDLE own = DriversOwnDevice();
  if (std::erase(volumes, own) != 0) {
    if (auto file = DeviceFileOpenFs(own, from_root, mode)) return *std::move(file);
  }
  if (StartsWithVolumeName(path)) {
    if (FileHandle file = DeviceFileOpen(path, mode)) return file;
  }
  for (EFI_HANDLE volume : volumes) {
    if (auto file = DeviceFileOpenFs(volume, from_root, mode)) return *std::move(file);
  }
  return nullptr;
}

}  // namespace

Result<size_t> File::FileRead(MutableByteSpan buffer) {
  if (buffer.size() > size_ - position_) return Error(EFI_END_OF_FILE);
  if (buffer.empty()) return size_t{0};
  const size_t count = std::min(TRY(ReadAt(position_, buffer)), buffer.size());
  position_ += count;
  return count;
}

Result<PoolBuffer> File::ReadToEnd(size_t limit) {
  if (size_ - position_ > limit) return Error(EFI_OUT_OF_RESOURCES);
  PoolBuffer data = TRY(PoolBuffer::Allocate(size_ - position_));
  for (MutableByteSpan rest = data.mutable_bytes(); !rest.empty();) {
    const size_t count = TRY(FileRead(rest));
    if (count == 0) return Error(EFI_END_OF_FILE);
    rest = rest.subspan(count);
  }
  return data;
}

EFI_STATUS File::FileSeek(int64_t offset, SeekOrigin origin) {
  if (origin == SeekOrigin::End && offset != 0) return EFI_UNSUPPORTED;
  const uint64_t base = origin == SeekOrigin::Start ? 0
                        : origin == SeekOrigin::End ? size_
                                                    : position_;
  uint64_t target = 0;
  if (__builtin_add_overflow(base, offset, &target) || target > size_) return EFI_NOT_FOUND;
  TRY(MoveTo(target));
  position_ = target;
  return EFI_SUCCESS;
}

FileHandle FileOpen(std::string_view path, uint64_t mode) {
  if (StartsWithIgnoringCase(path, kFileScheme)) {
    return SearchVolumes(path.substr(kFileScheme.size()),
                         mode & (EFI_FILE_MODE_READ | EFI_FILE_MODE_WRITE));
  }
  return path == kBuiltInFontName ? std::make_unique<MemoryFile>(BuiltInFontData()) : nullptr;
}

}  // namespace gui
