#pragma once

#include "base/guid.h"
#include "platform/firmware/device_path.h"

namespace boot {

struct LocatedDevice {
  EFI_HANDLE handle;
  bool exact;  // The handle's path is the whole path, not only its start.
};

// The handle with that protocol whose path is the longest start of `path`.
Result<LocatedDevice> LocateDevice(const Guid& protocol, const platform::DevicePath& path);

// The disk that holds a partition. The handle itself when it is no partition, or when its disk
// cannot be found.
EFI_HANDLE FindWholeDiskHandle(EFI_HANDLE handle);

// Whether the handle is the partition with that number and signature.
bool IsPartitionNamed(EFI_HANDLE handle, const HardDriveNodeData& wanted);
// The partition with that number and signature, on whichever disk it is now.
Result<EFI_HANDLE> FindPartitionHandle(const HardDriveNodeData& wanted);

// The full path for one that starts at a partition's node. EFI_NOT_FOUND for any other path, and
// when no disk has that partition.
Result<platform::DevicePath> ExpandHardDiskDevicePath(const platform::DevicePath& path);

}  // namespace boot
