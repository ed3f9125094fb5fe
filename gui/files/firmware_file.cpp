// Files in firmware volumes.

#include <cstring>

#include "gui/files/device_file.h"
#include "platform/firmware/firmware_files.h"
#include "platform/text/format.h"
#include "platform/text/strings.h"
#include "uefi/firmware_volume_block2.h"

namespace gui {
namespace {

class FirmwareFile final : public File {
 public:
  explicit FirmwareFile(PoolBuffer data) : File(data.size()), data_(std::move(data)) {}

 private:
  Result<size_t> ReadAt(uint64_t position, MutableByteSpan buffer) override {
    std::memcpy(buffer.data(), data_.data() + position, buffer.size());
    return buffer.size();
  }

  PoolBuffer data_;
};

std::u16string GuidDigits(std::u16string text) {
  std::erase(text, u'-');
  return platform::ToUpper(std::move(text));
}

bool HasName(const EFI_FIRMWARE_VOLUME2_PROTOCOL& volume, const Guid& file,
             const std::u16string& name) {
  if (GuidDigits(platform::WideSPrint(u"%g", file)) == GuidDigits(name)) return true;
  const auto section = platform::ReadSection(volume, file, EFI_SECTION_USER_INTERFACE);
  return section && platform::Ucs2Field(section->bytes()) == name;
}

Result<Guid> FindFile(const EFI_FIRMWARE_VOLUME2_PROTOCOL& volume, const std::u16string& name) {
  PoolBuffer key = TRY(PoolBuffer::Allocate(volume.KeySize));
  while (true) {
    EFI_FV_FILETYPE type = EFI_FV_FILETYPE_ALL;
    Guid file;
    uint32_t attributes = 0;
    size_t size = 0;
    TRY(volume.GetNextFile(&volume, key.data(), &type, &file, &attributes, &size));
    if (HasName(volume, file, name)) return file;
  }
}

Result<PoolBuffer> ReadWholeFile(const EFI_FIRMWARE_VOLUME2_PROTOCOL& volume, const Guid& file) {
  void* data = nullptr;
  size_t size = 0;
  EFI_FV_FILETYPE type = EFI_FV_FILETYPE_ALL;
  uint32_t attributes = 0;
  uint32_t authentication = 0;
  TRY(volume.ReadFile(&volume, &file, &data, &size, &type, &attributes, &authentication));
  return PoolBuffer(data, size);
}

// Empty when the volume's storage cannot be reached.
FileHandle OpenWholeVolume(EFI_HANDLE volume) {
  const auto* blocks = ProtocolOn<EFI_FIRMWARE_VOLUME_BLOCK2_PROTOCOL>(volume);
  EFI_PHYSICAL_ADDRESS address = 0;
  if (blocks == nullptr || IsError(blocks->GetPhysicalAddress(blocks, &address))) {
    return OpenMemoryRange(0, 0);
  }
  uint64_t total = 0;
  size_t size = 0;
  size_t count = 0;
  for (EFI_LBA lba = 0; !IsError(blocks->GetBlockSize(blocks, lba, &size, &count)) && count != 0;
       lba += count) {
    total += size * count;
  }
  return OpenMemoryRange(address, total);
}

}  // namespace

Result<FileHandle> DeviceFileOpenFv(EFI_HANDLE volume, std::string_view name,
                                    EFI_SECTION_TYPE section) {
  const auto* files = TRY(RequireOn<EFI_FIRMWARE_VOLUME2_PROTOCOL>(volume));
  if (name.empty()) return OpenWholeVolume(volume);
  const Guid file = TRY(FindFile(*files, platform::ToWide(name)));
  PoolBuffer data = TRY(section == EFI_SECTION_ALL ? ReadWholeFile(*files, file)
                                                   : platform::ReadSection(*files, file, section));
  return std::make_unique<FirmwareFile>(std::move(data));
}

}  // namespace gui
