#include "board/chipset/chipset.h"

#include <deque>

#include "base/resident.h"
#include "board/board.h"
#include "board/chipset/pci_space.h"
#include "protocols/chipset.h"
#include "uefi/disk_info.h"

namespace board {
namespace {

using platform::DevicePath;

constexpr PciPlace kChipsetPort{0, 1, 3};
constexpr uint8_t kChipsetPortIndex = 7;
constexpr PciPlace kSataController{kFirstSimulatedBus, 0, 1};
constexpr uint32_t kRootPortId = 0x14531022;
constexpr uint32_t kChipsetId = 0x43B21022;
constexpr uint32_t kSataControllerId = 0x43B71022;
constexpr uint32_t kAhciClass = 0x010601;

struct Chipset {
  ChipsetRecord record{
      .reserved0 = {}, .port = kChipsetPortIndex, .reserved29 = {}, .id = kChipsetId};
  CHIPSET_PROTOCOL protocol{.reserved = {}, .record = &record};
  std::deque<DevicePath> drive_paths;
};

}  // namespace

EFI_STATUS StartChipset() {
  AddPciBridge(kChipsetPort, kRootPortId, kSataController.bus);
  TRY(PublishPciFunction(AddPciFunction(kSataController, kSataControllerId, kAhciClass),
                         kChipsetPort));
  return Publish(&Resident<Chipset>().protocol).status();
}

EFI_STATUS StartSataPorts() {
  for (EFI_HANDLE drive : HandlesWith<EFI_DISK_INFO_PROTOCOL>()) {
    const DevicePath own_path = DevicePath::Of(drive);
    const auto node = own_path.Find(DeviceNodeKind::Sata);
    if (!node) continue;
    const DevicePath& path = Resident<Chipset>().drive_paths.emplace_back(
        ChipsetSataPath(TRY(node->As<SataNodeData>()).port));
    EFI_HANDLE port = TRY(Publish(const_cast<EFI_DEVICE_PATH_PROTOCOL*>(path.get())));
    TRY(Publish(ProtocolOn<EFI_DISK_INFO_PROTOCOL>(drive), port));
  }
  return EFI_SUCCESS;
}

DevicePath ChipsetSataPath(uint16_t port) {
  const SataNodeData node{.port = port, .multiplier_port = UINT16_MAX, .lun = 0};
  return AppendDevicePathNode(PathBehindBridge(kChipsetPort, kSataController),
                              {DeviceNodeKind::Sata, BytesOf(node)});
}

}  // namespace board
