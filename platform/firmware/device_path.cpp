#include "platform/firmware/device_path.h"

#include "base/byte_writer.h"
#include "base/services.h"

namespace platform {
namespace {

constexpr size_t kHeaderSize = sizeof(EFI_DEVICE_PATH_PROTOCOL);
constexpr size_t kMaxNodeData = UINT16_MAX - kHeaderSize;

void WriteNode(ByteWriter& out, const DeviceNode& node) {
  const ByteSpan data = node.data.first(std::min(node.data.size(), kMaxNodeData));
  out.BeU16(Raw(node.kind)).U16(kHeaderSize + data.size()).Append(data);
}

Result<DeviceNode> ReadNode(ByteReader& in) {
  const auto kind = static_cast<DeviceNodeKind>(TRY(in.BeU16()));
  const size_t length = TRY(in.U16());
  if (length < kHeaderSize) return Error(EFI_INVALID_PARAMETER);
  const ByteSpan data = TRY(in.Bytes(length - kHeaderSize));
  return DeviceNode{kind, data};
}

struct Extent {
  size_t node_bytes = 0;
  bool has_end = false;
};

Extent Measure(const EFI_DEVICE_PATH_PROTOCOL* path) {
  Extent extent;
  const auto* start = reinterpret_cast<const uint8_t*>(path);
  while (path != nullptr) {
    const size_t length = path->Length[0] | path->Length[1] << 8;
    if (path->Type == 0 || length < kHeaderSize) break;
    extent.has_end = (path->Type << 8 | path->SubType) == Raw(DeviceNodeKind::End);
    if (extent.has_end) break;
    extent.node_bytes += length;
    path = reinterpret_cast<const EFI_DEVICE_PATH_PROTOCOL*>(start + extent.node_bytes);
  }
  return extent;
}

}  // namespace

size_t GetDevicePathSize(const EFI_DEVICE_PATH_PROTOCOL* path) {
  const Extent extent = Measure(path);
  return extent.node_bytes + (extent.has_end ? kHeaderSize : 0);
}

DevicePath::DevicePath() : DevicePath(ByteSpan()) {}

DevicePath::DevicePath(const EFI_DEVICE_PATH_PROTOCOL* path)
    : DevicePath(ByteSpan(reinterpret_cast<const uint8_t*>(path), Measure(path).node_bytes)) {}

DevicePath::DevicePath(ByteSpan nodes) {
  ByteWriter out;
  WriteNode(out.Append(nodes), {DeviceNodeKind::End, {}});
  bytes_ = out.Take();
}

Result<DevicePath> DevicePath::Parse(ByteSpan bytes) {
  ByteReader in(bytes);
  for (;;) {
    const size_t start = in.position();
    const DeviceNode node = TRY(ReadNode(in));
    if (node.kind == DeviceNodeKind::End) return DevicePath(bytes.first(start));
  }
}

DevicePath DevicePath::Of(EFI_HANDLE handle) {
  return DevicePath(handle != nullptr ? ProtocolOn<EFI_DEVICE_PATH_PROTOCOL>(handle) : nullptr);
}

const EFI_DEVICE_PATH_PROTOCOL* DevicePath::get() const {
  return reinterpret_cast<const EFI_DEVICE_PATH_PROTOCOL*>(bytes_.data());
}

ByteSpan DevicePath::WithoutEnd() const { return bytes().first(size() - kHeaderSize); }

std::vector<DeviceNode> DevicePath::Nodes() const& {
  std::vector<DeviceNode> nodes;
  ByteReader in(WithoutEnd());
  while (const auto node = ReadNode(in)) nodes.push_back(*node);
  return nodes;
}

Result<DeviceNode> DevicePath::Find(DeviceNodeKind kind) const& {
  for (const DeviceNode& node : Nodes()) {
    if (node.kind == kind) return node;
  }
  return Error(EFI_NOT_FOUND);
}

bool DevicePath::StartsWith(const DevicePath& prefix) const {
  const ByteSpan wanted = prefix.WithoutEnd();
  return prefix.size() <= size() && SameBytes(bytes().first(wanted.size()), wanted);
}

DevicePath DevicePath::Slice(size_t first, size_t count) const {
  const std::vector<DeviceNode> nodes = Nodes();
  ByteWriter out;
  for (size_t i = first; i < nodes.size() && i - first < count; ++i) WriteNode(out, nodes[i]);
  return DevicePath(out.bytes());
}

DevicePath AppendDevicePath(const DevicePath& first, const DevicePath& second) {
  return DevicePath(ByteWriter().Append(first.WithoutEnd()).Append(second.WithoutEnd()).bytes());
}

DevicePath AppendDevicePathNode(const DevicePath& path, const DeviceNode& node) {
  ByteWriter out;
  WriteNode(out.Append(path.WithoutEnd()), node);
  return DevicePath(out.bytes());
}

DevicePath BuildFileDevicePath(EFI_HANDLE device, std::u16string_view file_name) {
  return AppendDevicePathNode(DevicePath::Of(device), {DeviceNodeKind::FilePath,
                                                       ByteWriter().Ucs2String(file_name).bytes()});
}

}  // namespace platform
