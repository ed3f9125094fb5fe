#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/firmware/device_path.h"
#include "tests/host_firmware/calls.h"
#include "uefi/block_io.h"
#include "uefi/simple_file_system.h"

namespace host {

class Firmware;
class OpenFile;

// A file or a directory.
struct FileNode : std::enable_shared_from_this<FileNode> {
  // Follows a path of backslash-separated names, ignoring case as FAT does; null if it leads
  // nowhere.
  FileNode* Walk(std::u16string_view path);
  FileNode& AddChild(std::u16string_view child_name, uint64_t child_attributes);
  bool IsDirectory() const { return (attributes & EFI_FILE_DIRECTORY) != 0; }
  size_t TotalSize() const;
  // Of its path from the root, without the root's backslash.
  size_t PathLength() const;

  std::u16string name;
  uint64_t attributes = EFI_FILE_DIRECTORY;
  EFI_TIME modified{};
  Bytes data;
  FileNode* parent = nullptr;
  std::vector<std::shared_ptr<FileNode>> children;  // Shared with the handles open on them.
};

// A volume in memory. Its handle also has block I/O, which describes the medium but cannot read it.
class FileSystem {
 public:
  FileSystem(Firmware& firmware, platform::DevicePath path);
  ~FileSystem();

  // Shortcuts for tests; missing directories are made on the way.
  void Write(std::u16string_view path, ByteSpan data);
  FileNode& MakeDirectory(std::u16string_view path);
  std::optional<Bytes> Read(std::u16string_view path);
  void Remove(std::u16string_view path);

  // The device path that leads to a file of this volume.
  platform::DevicePath PathOf(std::u16string_view file) const;
  EFI_HANDLE handle() const { return handle_; }
  size_t open_count() const { return open_.size(); }
  // From now on files that are still open fail with EFI_NO_MEDIA.
  void Unplug();
  void PowerOn();

  std::u16string label = u"KESTO";
  // Runs while a file's bytes are read or written, as a slow medium would keep the caller waiting.
  std::function<void()> while_transferring;
  // Runs while the volume is opened, as a stick that was pulled or answers slowly keeps it waiting.
  std::function<void()> while_opening;
  size_t capacity = size_t{64} << 20;
  EFI_BLOCK_IO_MEDIA media{1, true, true, false, false, false, 512, 0, 0x1FFFF};

 private:
  friend class Firmware;
  friend class OpenFile;
  // What the medium holds now is what the next power-on finds.
  void KeepMediumAsItIs();
  void Changed();
  EFI_STATUS OpenVolume(EFI_FILE_PROTOCOL** root);
  EFI_FILE_PROTOCOL* Open(FileNode& node, bool writable);
  size_t FreeSpace() const;

  Firmware& firmware_;
  Interface<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL, FileSystem> protocol_{this};
  EFI_BLOCK_IO_PROTOCOL block_io_{1, &media, Unsupported, Unsupported, Unsupported, Unsupported};
  platform::DevicePath path_;
  EFI_HANDLE handle_ = nullptr;
  std::shared_ptr<FileNode> root_ = std::make_shared<FileNode>();
  std::shared_ptr<FileNode> kept_root_;  // Since a power cut.
  std::vector<std::unique_ptr<OpenFile>> open_;
};

}  // namespace host
