#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "base/owners.h"
#include "base/result.h"
#include "uefi/simple_file_system.h"

namespace gui {

enum class SeekOrigin : uint8_t { Start, Current, End };

// An open file of any kind; destroying it closes it.
class File {
 public:
  virtual ~File() = default;

  uint64_t GetSize() const { return size_; }
  uint64_t GetPosition() const { return position_; }

  // Returns how many bytes the device really delivered. A read that would pass the end reads
  // nothing and fails with EFI_END_OF_FILE.
  Result<size_t> FileRead(std::span<uint8_t> buffer);
  // The rest of the file; EFI_OUT_OF_RESOURCES when that is more than the limit.
  Result<PoolBuffer> ReadToEnd(size_t limit);

  // A target outside the file is EFI_NOT_FOUND; from the end only offset 0 is supported.
  virtual EFI_STATUS FileSeek(int64_t offset, SeekOrigin origin);

 protected:
  explicit File(uint64_t size) : size_(size) {}

 private:
  // For a device that keeps a position of its own.
  virtual EFI_STATUS MoveTo(uint64_t /*position*/) { return EFI_SUCCESS; }
  // The range is not empty, and lies within the file.
  virtual Result<size_t> ReadAt(uint64_t position, std::span<uint8_t> buffer) = 0;

  uint64_t size_;
  uint64_t position_ = 0;
};

using FileHandle = std::unique_ptr<File>;

// Opens the built-in font by its exact name, or "file://PATH". PATH is sought on the volume that
// the driver came from, then as a name of the form "fs2:\dir\file", then on the other volumes of
// the first ten. Null when it is nowhere.
FileHandle FileOpen(std::string_view path, uint64_t mode);
inline FileHandle FileOpenForRead(std::string_view path) {
  return FileOpen(path, EFI_FILE_MODE_READ);
}

}  // namespace gui
