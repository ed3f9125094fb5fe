#include "gui/files/device_file.h"

#include <algorithm>
#include <cstring>

#include "gui/files/device_name.h"
#include "platform/firmware/device_path.h"
#include "platform/text/strings.h"
#include "uefi/block_io.h"
#include "uefi/disk_io.h"
#include "uefi/load_file.h"

namespace gui {
namespace {

class MemoryRange final : public File {
 public:
  MemoryRange(uint64_t address, uint64_t size) : File(size), address_(address) {}

 private:
  Result<size_t> ReadAt(uint64_t position, MutableByteSpan buffer) override {
    std::memcpy(buffer.data(), reinterpret_cast<const void*>(address_ + position), buffer.size());
    return buffer.size();
  }

  uint64_t address_;
};

class BlockRange final : public File {
 public:
  BlockRange(EFI_DISK_IO_PROTOCOL& disk, uint32_t media_id, uint64_t start, uint64_t size)
      : File(size), disk_(disk), media_id_(media_id), start_(start) {}

 private:
  Result<size_t> ReadAt(uint64_t position, MutableByteSpan buffer) override {
    TRY(disk_.ReadDisk(&disk_, media_id_, start_ + position, buffer.size(), buffer.data()));
    return buffer.size();
  }

  EFI_DISK_IO_PROTOCOL& disk_;
  uint32_t media_id_;
  uint64_t start_;
};

// The device delivers all or nothing, so the first read loads all.
class LoadedFile final : public File {
 public:
  LoadedFile(EFI_LOAD_FILE_PROTOCOL& device, platform::DevicePath path, size_t size)
      : File(size), device_(device), path_(std::move(path)) {}

  EFI_STATUS FileSeek(int64_t /*offset*/, SeekOrigin /*origin*/) override {
    return EFI_UNSUPPORTED;
  }

 private:
  Result<size_t> ReadAt(uint64_t position, MutableByteSpan buffer) override {
    if (data_.empty()) {
      size_t size = GetSize();
      PoolBuffer data = TRY(PoolBuffer::Allocate(size));
      TRY(device_.LoadFile(&device_, path_.get(), false, &size, data.data()));
      data.Truncate(size);
      data_ = std::move(data);
    }
    const ByteSpan rest = data_.bytes().subspan(std::min(position, data_.size()));
    const size_t count = std::min(rest.size(), buffer.size());
    std::copy_n(rest.begin(), count, buffer.begin());
    return count;
  }

  EFI_LOAD_FILE_PROTOCOL& device_;
  platform::DevicePath path_;
  PoolBuffer data_;
};

struct Range {
  uint64_t start;
  uint64_t size;
};

// "START[:LENGTH]", cut to a device of `limit` bytes.
Result<Range> ParseRange(std::string_view text, uint64_t limit) {
  const auto [start_text, length] = NumberedText::Parse(text);
  const uint64_t start = LeadingHexValue(start_text);
  if (start > limit) return Error(EFI_NOT_FOUND);
  return Range{start, length != 0 ? std::min(length, limit - start) : limit - start};
}

template <typename Protocol>
Result<EFI_HANDLE> NumberedHandle(const DeviceName& name) {
  const std::vector<EFI_HANDLE> handles = HandlesWith<Protocol>();
  if (!name.index || *name.index >= handles.size()) return Error(EFI_NOT_FOUND);
  return handles[*name.index];
}

Result<EFI_HANDLE> FindVolumeByLabel(std::string_view start) {
  const auto matches = [](char wanted, char16_t c) {
    return c == static_cast<uint8_t>(wanted) || (wanted == '_' && c == u' ');
  };
  for (EFI_HANDLE volume : HandlesWith<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>()) {
    const std::u16string label = ReadVolumeLabel(volume);
    if (label.size() >= start.size() &&
        std::equal(start.begin(), start.end(), label.begin(), matches)) {
      return volume;
    }
  }
  return Error(EFI_NOT_FOUND);
}

Result<FileHandle> OpenFirmwareFile(const DeviceName& name) {
  std::string_view rest = name.rest;
  if (rest.starts_with('/') || rest.starts_with('\\')) rest.remove_prefix(1);
  const auto [file, section] = NumberedText::Parse(rest);
  return DeviceFileOpenFv(TRY(NumberedHandle<EFI_FIRMWARE_VOLUME2_PROTOCOL>(name)), file,
                          static_cast<EFI_SECTION_TYPE>(section));
}

Result<FileHandle> OpenBlockRange(const DeviceName& name) {
  EFI_HANDLE device = TRY(NumberedHandle<EFI_BLOCK_IO_PROTOCOL>(name));
  const EFI_BLOCK_IO_MEDIA media = *TRY(RequireOn<EFI_BLOCK_IO_PROTOCOL>(device))->Media;
  auto* disk = TRY(RequireOn<EFI_DISK_IO_PROTOCOL>(device));
  const Range range = TRY(ParseRange(name.rest, (media.LastBlock + 1) * media.BlockSize));
  return std::make_unique<BlockRange>(*disk, media.MediaId, range.start, range.size);
}

Result<FileHandle> OpenLoadedFile(const DeviceName& name) {
  EFI_HANDLE handle = TRY(NumberedHandle<EFI_LOAD_FILE_PROTOCOL>(name));
  auto* device = TRY(RequireOn<EFI_LOAD_FILE_PROTOCOL>(handle));
  platform::DevicePath path = platform::DevicePath::Of(handle);
  size_t size = 0;
  if (device->LoadFile(device, path.get(), false, &size, nullptr) != EFI_BUFFER_TOO_SMALL) size = 0;
  return std::make_unique<LoadedFile>(*device, std::move(path), size);
}

Result<FileHandle> Open(const DeviceName& name, uint64_t mode) {
  if (const auto volume = FindVolumeByLabel(name.prefix)) {
    return DeviceFileOpenFs(*volume, name.rest, mode);
  }
  const auto is = [&](std::string_view kind) { return StartsWithIgnoringCase(name.prefix, kind); };
  if (is("fs")) {
    return DeviceFileOpenFs(TRY(NumberedHandle<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>(name)), name.rest,
                            mode);
  }
  if (is("fv")) return OpenFirmwareFile(name);
  if (is("a")) {
    const Range range = TRY(ParseRange(name.rest, UINT64_MAX));
    return OpenMemoryRange(range.start, range.size);
  }
  if (is("b")) return OpenBlockRange(name);
  if (is("l")) return OpenLoadedFile(name);
  return Error(EFI_NOT_FOUND);
}

}  // namespace

FileHandle DeviceFileOpen(std::string_view name, uint64_t mode) {
  const std::optional<DeviceName> parsed = DeviceName::Parse(name);
  return parsed ? Open(*parsed, mode).value_or(nullptr) : nullptr;
}

FileHandle OpenMemoryRange(uint64_t address, uint64_t size) {
  return std::make_unique<MemoryRange>(address, size);
}

}  // namespace gui
