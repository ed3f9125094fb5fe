#include "boot/options/device_lookup.h"

#include "base/services.h"
#include "uefi/block_io.h"

namespace boot {
namespace {

using platform::DevicePath;

bool IsPartition(EFI_HANDLE handle) {
  const auto* block_io = ProtocolOn<EFI_BLOCK_IO_PROTOCOL>(handle);
  return block_io != nullptr && block_io->Media->LogicalPartition;
}

Result<HardDriveNodeData> AsPartition(const platform::DeviceNode& node) {
  if (node.kind != DeviceNodeKind::HardDrive) return Error(EFI_NOT_FOUND);
  return node.As<HardDriveNodeData>();
}

bool IsSamePartition(const HardDriveNodeData& a, const HardDriveNodeData& b) {
  return a.partition_number == b.partition_number && a.signature_type == b.signature_type &&
         SameBytes(a.signature, b.signature);
}

}  // namespace

Result<LocatedDevice> LocateDevice(const Guid& protocol, const DevicePath& path) {
  const EFI_DEVICE_PATH_PROTOCOL* rest = path.get();
  EFI_HANDLE handle = nullptr;
  TRY(Boot().LocateDevicePath(&protocol, &rest, &handle));
  return LocatedDevice{handle, rest->Type == Raw(DevicePathType::End)};
}

EFI_HANDLE FindWholeDiskHandle(EFI_HANDLE handle) {
  EFI_HANDLE disk = handle;
  while (IsPartition(disk)) {
    const DevicePath path = DevicePath::Of(disk);
    if (path.empty()) return handle;
    const auto parent =
        LocateDevice(EFI_BLOCK_IO_PROTOCOL::kGuid, path.Slice(0, path.Nodes().size() - 1));
    if (!parent) return handle;
    disk = parent->handle;
  }
  return disk;
}

bool IsPartitionNamed(EFI_HANDLE handle, const HardDriveNodeData& wanted) {
  const DevicePath full = DevicePath::Of(handle);
  if (!IsPartition(handle) || full.empty()) return false;
  const auto partition = AsPartition(full.Nodes().back());
  return partition && IsSamePartition(*partition, wanted);
}

Result<EFI_HANDLE> FindPartitionHandle(const HardDriveNodeData& wanted) {
  for (EFI_HANDLE handle : HandlesWith<EFI_BLOCK_IO_PROTOCOL>()) {
    if (IsPartitionNamed(handle, wanted)) return handle;
  }
  return Error(EFI_NOT_FOUND);
}

Result<DevicePath> ExpandHardDiskDevicePath(const DevicePath& path) {
  if (path.empty()) return Error(EFI_NOT_FOUND);
  const HardDriveNodeData wanted = TRY(AsPartition(path.Nodes().front()));
  return AppendDevicePath(DevicePath::Of(TRY(FindPartitionHandle(wanted))), path.Slice(1));
}

}  // namespace boot
