#pragma once

#include <string_view>
#include <vector>

#include "base/byte_reader.h"
#include "uefi/device_path.h"

namespace platform {

// One node of a DevicePath, valid for as long as that path is.
struct DeviceNode {
  DeviceNodeKind kind;
  ByteSpan data;  // What follows the node's header.

  DevicePathType type() const { return static_cast<DevicePathType>(Raw(kind) >> 8); }
  uint8_t subtype() const { return Raw(kind) & 0xFF; }

  template <PlainRecord T>
  Result<T> As() const {
    return ReadAt<T>(data);
  }
};

// The size of a path that the firmware gave us, with its end node; 0 for null. A node of type 0, or
// too short to be one, ends the path before it.
size_t GetDevicePathSize(const EFI_DEVICE_PATH_PROTOCOL* path);

// An owned device path that is always well formed: whole nodes, then an end node.
class DevicePath {
 public:
  DevicePath();
  // Copies a path that the firmware gave us; null gives the empty path.
  explicit DevicePath(const EFI_DEVICE_PATH_PROTOCOL* path);

  // The path at the start of outside bytes. It must end inside them; size() tells where.
  static Result<DevicePath> Parse(ByteSpan bytes);
  // The path of a handle; empty when it has none.
  static DevicePath Of(EFI_HANDLE handle);

  const EFI_DEVICE_PATH_PROTOCOL* get() const;
  ByteSpan bytes() const { return bytes_; }
  size_t size() const { return bytes_.size(); }
  bool empty() const { return size() == sizeof(EFI_DEVICE_PATH_PROTOCOL); }

  // The nodes before the end node.
  std::vector<DeviceNode> Nodes() const&;
  std::vector<DeviceNode> Nodes() && = delete;
  Result<DeviceNode> Find(DeviceNodeKind kind) const&;
  Result<DeviceNode> Find(DeviceNodeKind kind) && = delete;
  bool Has(DeviceNodeKind kind) const { return Find(kind).ok(); }
  bool StartsWith(const DevicePath& prefix) const;

  // The nodes from index `first` on, at most `count` of them.
  DevicePath Slice(size_t first, size_t count = SIZE_MAX) const;

  friend bool operator==(const DevicePath&, const DevicePath&) = default;
  friend DevicePath AppendDevicePath(const DevicePath& first, const DevicePath& second);
  friend DevicePath AppendDevicePathNode(const DevicePath& path, const DeviceNode& node);

 private:
  // From whole nodes without an end node.
  explicit DevicePath(ByteSpan nodes);
  ByteSpan WithoutEnd() const;

  Bytes bytes_;
};

DevicePath AppendDevicePath(const DevicePath& first, const DevicePath& second);
DevicePath AppendDevicePathNode(const DevicePath& path, const DeviceNode& node);

// The path of a file on a device; without a device, only the file's node.
DevicePath BuildFileDevicePath(EFI_HANDLE device, std::u16string_view file_name);

}  // namespace platform
