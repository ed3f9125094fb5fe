#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "base/bytes.h"
#include "base/owners.h"
#include "base/result.h"
#include "uefi/simple_file_system.h"
#include "utilities/volumes/volume_list.h"

namespace utilities {

enum class OpenMode : uint64_t {
  Read = EFI_FILE_MODE_READ,
  Change = Read | EFI_FILE_MODE_WRITE,
  Create = Change | EFI_FILE_MODE_CREATE,
};

struct DirectoryEntry {
  std::u16string name;
  bool is_directory = false;
  uint64_t size = 0;  // 0 for a folder.
  EFI_TIME modified{};
};

// An open file or folder, closed when this dies.
class VolumeFile {
 public:
  // EFI_NO_MEDIA when the volume has gone.
  static Result<VolumeFile> OpenRoot(EFI_HANDLE volume);

  Result<VolumeFile> Open(const std::u16string& path, OpenMode mode) const;
  Result<uint64_t> VolumeSize() const;
  bool IsDirectory() const;

  // An empty file is EFI_END_OF_FILE, and one above `max_size` EFI_BAD_BUFFER_SIZE.
  Result<PoolBuffer> ReadWholeFile(size_t max_size);
  // From offset 0. It succeeds only when every byte has reached the medium.
  EFI_STATUS WriteFileBuffer(ByteSpan data);
  // A folder's next entry; EFI_END_OF_FILE behind the last.
  Result<DirectoryEntry> ReadEntry();
  // Within its folder.
  EFI_STATUS Rename(std::u16string_view name);
  // Closes the file as well.
  EFI_STATUS Delete();

 private:
  struct Closer {
    void operator()(EFI_FILE_PROTOCOL* file) const { file->Close(file); }
  };

  explicit VolumeFile(EFI_FILE_PROTOCOL* file) : file_(file) {}

  Result<PoolBuffer> GetInfo(const Guid& type) const;

  std::unique_ptr<EFI_FILE_PROTOCOL, Closer> file_;
};

// What a file's read or write does between two of its slices: a slow stick takes seconds for a
// large file. Whoever shows that a transfer runs sets it, to keep the screen alive meanwhile.
std::function<void()>& BetweenSlices();

// Opens "fsN:\folder\name" on volume N of the list; EFI_NO_MEDIA when there is no such volume.
Result<VolumeFile> OpenFileOnVolume(const VolumeList& list, std::u16string_view path,
                                    OpenMode mode);

}  // namespace utilities
