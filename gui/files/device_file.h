#pragma once

#include <string>
#include <string_view>

#include "gui/files/file.h"
#include "uefi/firmware_volume2.h"

namespace gui {

// Opens a file by a device name; null when that fails. N counts the handles of its kind from 0, and
// the other numbers are hexadecimal. A length of 0, or none, means all that there is.
//
//   fsN:PATH  LABEL:PATH    a file on a volume; the start of its label will do, with _ for a space
//   fvN:[NAME[:SECTION]]    a firmware file by its GUID or its name, or the whole volume
//   a:ADDRESS[:LENGTH]      memory
//   bN:OFFSET[:LENGTH]      a block device
//   lN:                     what a load-file device delivers; it cannot seek
FileHandle DeviceFileOpen(std::string_view name, uint64_t mode);

// An empty path is the root folder.
Result<FileHandle> DeviceFileOpenFs(EFI_HANDLE volume, std::string_view path, uint64_t mode);

// With EFI_SECTION_ALL, the whole file.
Result<FileHandle> DeviceFileOpenFv(EFI_HANDLE volume, std::string_view name,
                                    EFI_SECTION_TYPE section);

// Empty when it cannot be read.
std::u16string ReadVolumeLabel(EFI_HANDLE volume);

// Memory that is not owned.
FileHandle OpenMemoryRange(uint64_t address, uint64_t size);

}  // namespace gui
