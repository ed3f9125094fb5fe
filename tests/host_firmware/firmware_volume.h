#pragma once

#include <vector>

#include "platform/firmware/device_path.h"
#include "tests/host_firmware/calls.h"
#include "uefi/firmware_volume2.h"

namespace host {

class Firmware;

// A firmware volume, made by hand or read from a volume image. Sections are not encapsulated.
class FirmwareVolume {
 public:
  FirmwareVolume(Firmware& firmware, platform::DevicePath path);

  // Adds a section, and the file if it is new. A freeform section's data begins with its GUID.
  void AddSection(const Guid& file, EFI_SECTION_TYPE type, ByteSpan data);
  void AddRawFile(const Guid& file, ByteSpan data);
  void RemoveSections(const Guid& file, EFI_SECTION_TYPE type);
  // Adds the files of a volume image.
  EFI_STATUS Load(ByteSpan image);
  Result<ByteSpan> Section(const Guid& file, EFI_SECTION_TYPE type, size_t instance = 0) const;

  // The path that loads a file of this volume.
  platform::DevicePath PathOf(const Guid& file) const;
  EFI_HANDLE handle() const { return handle_; }
  void PowerOn();

 private:
  struct FileSection {
    EFI_SECTION_TYPE type;
    Bytes data;
  };
  struct File {
    Bytes Contents() const;

    Guid name;
    EFI_FV_FILETYPE type;
    Bytes raw;
    std::vector<FileSection> sections;
  };

  const File* Find(const Guid& name) const;
  EFI_STATUS Deliver(ByteSpan data, void** buffer, size_t* size);
  EFI_STATUS ReadFile(const Guid* name, void** buffer, size_t* size, EFI_FV_FILETYPE* type,
                      uint32_t* attributes, uint32_t* authentication);
  EFI_STATUS ReadSection(const Guid* name, EFI_SECTION_TYPE type, size_t instance, void** buffer,
                         size_t* size, uint32_t* authentication);
  EFI_STATUS GetNextFile(void* key, EFI_FV_FILETYPE* type, Guid* name, uint32_t* attributes,
                         size_t* size);
  static Result<std::vector<FileSection>> ParseSections(ByteSpan contents);

  Firmware& firmware_;
  Interface<EFI_FIRMWARE_VOLUME2_PROTOCOL, FirmwareVolume> protocol_{this};
  platform::DevicePath path_;
  EFI_HANDLE handle_ = nullptr;
  std::vector<File> files_;
};

}  // namespace host
