#pragma once

#include <functional>
#include <list>
#include <map>

#include "platform/firmware/device_path.h"
#include "uefi/loaded_image.h"

namespace host {

class Firmware;
class FirmwareVolume;

// The image services. An "executable" is a few bytes that stand for a C++ function.
class Images {
 public:
  using Entry = std::function<EFI_STATUS(EFI_HANDLE image)>;

  explicit Images(Firmware& firmware) : firmware_(firmware) {}

  // The contents of a file that LoadImage accepts and whose StartImage calls `entry`. Like any
  // application it is unloaded when that returns. It stays valid across reboots.
  Bytes Executable(Entry entry);
  // The image handle of a driver dispatched from a file of a volume, to pass to its entry function.
  // A `package_list` is put on it, as an image's HII resource would be.
  EFI_HANDLE AddDriver(const FirmwareVolume& volume, const Guid& file, ByteSpan package_list = {});
  size_t loaded_count() const { return images_.size(); }
  void PowerOff() { images_.clear(); }

  EFI_STATUS LoadImage(bool boot_policy, EFI_HANDLE parent, const EFI_DEVICE_PATH_PROTOCOL* path,
                       const void* source, size_t source_size, EFI_HANDLE* image);
  EFI_STATUS StartImage(EFI_HANDLE image, size_t* exit_data_size, char16_t** exit_data);
  EFI_STATUS UnloadImage(EFI_HANDLE image);

 private:
  struct Image {
    EFI_HANDLE handle = nullptr;
    EFI_LOADED_IMAGE_PROTOCOL loaded{};
    platform::DevicePath file_path;
    Bytes package_list;
    const Entry* entry = nullptr;  // Null once started.
  };

  Image& Add(EFI_HANDLE parent, EFI_HANDLE device, platform::DevicePath file_path);
  Image* Find(EFI_HANDLE handle);
  Result<Bytes> Fetch(EFI_HANDLE device, const platform::DevicePath& file_path, bool boot_policy);

  Firmware& firmware_;
  std::map<Bytes, Entry> executables_;
  std::list<Image> images_;
};

}  // namespace host
