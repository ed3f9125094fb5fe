// Logs the block size of each NVMe namespace, as the platform's own disk driver sees it.

#include "base/services.h"
#include "platform/firmware/device_path.h"
#include "platform/runtime/image_entry.h"
#include "tests/support/post_task.h"
#include "uefi/block_io.h"

namespace {

void ReportBlockSizes() {
  for (EFI_HANDLE handle : HandlesWith<EFI_BLOCK_IO_PROTOCOL>()) {
    const platform::DevicePath path = platform::DevicePath::Of(handle);
    const std::vector<platform::DeviceNode> nodes = path.Nodes();
    // Partitions report their disk's size; the disk itself is enough.
    if (nodes.empty() || nodes.back().kind != DeviceNodeKind::NvmeNamespace) continue;
    tests::Say(u"nvme blocks of %d bytes",
               ProtocolOn<EFI_BLOCK_IO_PROTOCOL>(handle)->Media->BlockSize);
  }
}

}  // namespace

EFI_STATUS ImageMain(EFI_HANDLE /*image*/) { return tests::RunDuringPost<ReportBlockSizes>(); }
