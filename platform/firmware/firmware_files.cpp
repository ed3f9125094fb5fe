#include "platform/firmware/firmware_files.h"

namespace platform {

Result<PoolBuffer> ReadSection(const EFI_FIRMWARE_VOLUME2_PROTOCOL& volume, const Guid& file,
                               EFI_SECTION_TYPE type, size_t instance) {
  void* data = nullptr;
  size_t size = 0;
  uint32_t authentication = 0;
  TRY(volume.ReadSection(&volume, &file, type, instance, &data, &size, &authentication));
  return PoolBuffer(data, size);
}

Result<PoolBuffer> ReadFvRawSection(const Guid& file) {
  for (const auto* volume : AllProtocols<EFI_FIRMWARE_VOLUME2_PROTOCOL>()) {
    if (auto section = ReadSection(*volume, file, EFI_SECTION_RAW)) return section;
  }
  return Error(EFI_NOT_FOUND);
}

}  // namespace platform
