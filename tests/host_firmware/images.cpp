/*
 * Imitates the loading and starting of UEFI images without running any machine code. Executable
 * makes unique file contents and maps them to a C++ function; LoadImage obtains a file's bytes,
 * looks them up in that map and records an image, and StartImage calls the function and unloads
 * the image. LoadImage needs a parent that is already recorded, so the first image has to come
 * from AddDriver.
 */
#include "tests/host_firmware/images.h"

#include "base/byte_writer.h"
#include "platform/text/strings.h"
#include "tests/host_firmware/firmware.h"
#include "uefi/load_file.h"

namespace host {
namespace {

using platform::DevicePath;

constexpr uint32_t kLoadedImageRevision = 0x1000;

// Nodes "EFI" and "shell.efi" give "\EFI\shell.efi". A node of another kind makes the whole name
// empty.
std::u16string FileName(const DevicePath& path) {
  std::u16string name;
  for (const auto& node : path.Nodes()) {
    if (node.kind != DeviceNodeKind::FilePath) return {};
    name += u'\\' + platform::Ucs2Field(node.data);
  }
  return name;
}

// The first call has no buffer and is there to learn the size, so any answer but
// EFI_BUFFER_TOO_SMALL counts as no file.
Result<Bytes> Download(EFI_LOAD_FILE_PROTOCOL& loader, const DevicePath& path, bool boot_policy) {
  size_t size = 0;
  const EFI_STATUS status = loader.LoadFile(&loader, path.get(), boot_policy, &size, nullptr);
  if (status != EFI_BUFFER_TOO_SMALL) return Error(EFI_NOT_FOUND);
  Bytes file(size);
  TRY(loader.LoadFile(&loader, path.get(), boot_policy, &size, file.data()));
  return file;
}

}  // namespace

Bytes Images::Executable(Entry entry) {
  // Entries are never erased, so the map's size is a new number each time and no two files are
  // equal.
  Bytes file = ByteWriter().AsciiString("MZ").U64(executables_.size()).Take();
  executables_[file] = std::move(entry);
  return file;
}

Images::Image& Images::Add(EFI_HANDLE parent, EFI_HANDLE device, DevicePath file_path) {
  // The handle database keeps a pointer to `loaded`, and that one points into `file_path`. Both
  // need a fixed address, which a std::list gives its elements.
  Image& image = images_.emplace_back();
  image.file_path = std::move(file_path);
  image.loaded.Revision = kLoadedImageRevision;
  image.loaded.ParentHandle = parent;
  image.loaded.SystemTable = &System();
  image.loaded.DeviceHandle = device;
  image.loaded.FilePath = image.file_path.get();
  image.loaded.ImageCodeType = EfiLoaderCode;
  image.loaded.ImageDataType = EfiLoaderData;
  image.handle = firmware_.handles().Install(&image.loaded);
  return image;
}

Images::Image* Images::Find(EFI_HANDLE handle) {
  for (Image& image : images_) {
    if (image.handle == handle) return &image;
  }
  return nullptr;
}

EFI_HANDLE Images::AddDriver(const FirmwareVolume& volume, const Guid& file,
                             ByteSpan package_list) {
  Image& image =
      Add(nullptr, volume.handle(),
          AppendDevicePathNode(DevicePath(), {DeviceNodeKind::FirmwareFile, BytesOf(file)}));
  image.loaded.ImageCodeType = EfiBootServicesCode;
  image.loaded.ImageDataType = EfiBootServicesData;
  // The installed interface points at these bytes, so the image owns a copy that lives as long as
  // it does.
  image.package_list = Copy(package_list);
  if (!package_list.empty()) {
    firmware_.handles().Install(EFI_HII_PACKAGE_LIST_PROTOCOL::kGuid, image.package_list.data(),
                                image.handle);
  }
  return image.handle;
}

// A disk without the file lets the search go on, but a volume that matches the device settles the
// result, even a failure.
Result<Bytes> Images::Fetch(EFI_HANDLE device, const DevicePath& file_path, bool boot_policy) {
  for (FileSystem& disk : firmware_.file_systems()) {
    if (disk.handle() != device) continue;
    if (auto file = disk.Read(FileName(file_path))) return *file;
  }
  for (const FirmwareVolume& volume : firmware_.volumes()) {
    if (volume.handle() != device) continue;
    const auto node = TRY(file_path.Find(DeviceNodeKind::FirmwareFile));
    return Copy(TRY(volume.Section(TRY(node.As<Guid>()), EFI_SECTION_PE32)));
  }
  if (auto* loader = firmware_.handles().On<EFI_LOAD_FILE_PROTOCOL>(device))
    return Download(*loader, file_path, boot_policy);
  return Error(EFI_NOT_FOUND);
}

EFI_STATUS Images::LoadImage(bool boot_policy, EFI_HANDLE parent,
                             const EFI_DEVICE_PATH_PROTOCOL* path, const void* source,
                             size_t source_size, EFI_HANDLE* image) {
  if (image == nullptr || Find(parent) == nullptr || (path == nullptr && source == nullptr))
    return EFI_INVALID_PARAMETER;
  EFI_HANDLE device = nullptr;
  // Moves `path` past the part that names the device, so that what is left names the file on it.
  firmware_.handles().LocateDevicePath(&EFI_DEVICE_PATH_PROTOCOL::kGuid, &path, &device);
  const DevicePath file_path(path);
  Bytes file;
  if (source != nullptr) {
    file = Copy({static_cast<const uint8_t*>(source), source_size});
  } else {
    file = TRY(Fetch(device, file_path, boot_policy));
  }
  const auto executable = executables_.find(file);
  if (executable == executables_.end()) return EFI_UNSUPPORTED;
  Image& loaded = Add(parent, device, file_path);
  loaded.entry = &executable->second;
  *image = loaded.handle;
  return EFI_SUCCESS;
}

EFI_STATUS Images::StartImage(EFI_HANDLE image, size_t* exit_data_size, char16_t** exit_data) {
  Image* loaded = Find(image);
  if (loaded == nullptr || loaded->entry == nullptr) return EFI_INVALID_PARAMETER;
  // Clears the entry before the call, so an image cannot be started twice, not even from within
  // its own function.
  const EFI_STATUS status = (*std::exchange(loaded->entry, nullptr))(image);
  if (exit_data_size != nullptr && exit_data != nullptr) {
    *exit_data_size = 0;
    *exit_data = nullptr;
  }
  // Goes by handle because the function may have unloaded its image already, which leaves `loaded`
  // dangling.
  UnloadImage(image);
  return status;
}

EFI_STATUS Images::UnloadImage(EFI_HANDLE image) {
  if (Find(image) == nullptr) return EFI_INVALID_PARAMETER;
  // The handle goes first, as its interfaces point into the image that the next line destroys.
  firmware_.handles().Remove(image);
  images_.remove_if([&](const Image& loaded) { return loaded.handle == image; });
  return EFI_SUCCESS;
}

}  // namespace host
