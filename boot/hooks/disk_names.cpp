#include "boot/hooks/disk_names.h"

#include <algorithm>

#include "boot/options/device_lookup.h"
#include "boot/options/device_text.h"
#include "boot/options/option_list.h"
#include "engine/hii/controller_name.h"
#include "platform/text/format.h"
#include "uefi/block_io.h"
#include "uefi/disk_info.h"
#include "uefi/pci_io.h"
#include "uefi/simple_file_system.h"

namespace boot {
namespace {

using platform::DevicePath;
using platform::WideSPrint;

constexpr size_t kMaxModelLength = 99;
constexpr uint32_t kM2Connector = 4;

// The chipset's SATA controller, by vendor and device, and the connector behind each of its ports.
constexpr uint32_t kChipsetControllers[] = {0x43B51022, 0x43B61022, 0x43B71022, 0x43B81022,
                                            0x43C81022};
constexpr uint8_t kChipsetConnectors[] = {0, 1, 4, 5, 2, 3, 6, 7};
// The processor's, by device alone. It is also known by its place, device 17.
constexpr uint16_t kProcessorControllers[] = {0x7901, 0x7904};
constexpr uint8_t kProcessorSataDevice = 17;
constexpr uint8_t kSecondIdeFunction = 5;

struct DiskLocation {
  PciNodeData controller{};
  std::optional<DeviceNodeKind> link;
};

DiskLocation LocationOf(const DevicePath& path) {
  DiskLocation location;
  for (const platform::DeviceNode& node : path.Nodes()) {
    if (node.kind == DeviceNodeKind::Pci) location.controller = node.As<PciNodeData>().value_or({});
    if (node.type() == DevicePathType::Messaging) location.link = node.kind;
  }
  return location;
}

Result<uint32_t> ReadControllerId(const DevicePath& path) {
  auto* pci = TRY(
      RequireOn<EFI_PCI_IO_PROTOCOL>(TRY(LocateDevice(EFI_PCI_IO_PROTOCOL::kGuid, path)).handle));
  uint32_t id = 0;
  TRY(pci->Pci.Read(pci, EfiPciIoWidthUint32, 0, 1, &id));
  return id;
}

std::optional<uint32_t> AhciConnector(PciNodeData place, uint32_t id, uint32_t port) {
  const auto is_one_of = [](const auto& ids, uint32_t wanted) {
    return std::count(std::begin(ids), std::end(ids), wanted) != 0;
  };
  const auto with_m2_on = [port](uint32_t m2_port) {
    return port == m2_port ? kM2Connector : port;
  };

  if (place.device == 0 && place.function == 1 && is_one_of(kChipsetControllers, id)) {
    return ChipsetSataConnectorIndex(port);
  }
  if (place.device == kProcessorSataDevice && place.function == 0) return with_m2_on(1);
  if (place.device == 0 && is_one_of(kProcessorControllers, id >> 16)) {
    if (place.function == 2) return with_m2_on(3);
    if (place.function == 0) return with_m2_on(1);
  }
  return std::nullopt;
}

}  // namespace

std::optional<uint32_t> ChipsetSataConnectorIndex(uint32_t port) {
  if (port >= std::size(kChipsetConnectors)) return std::nullopt;
  return kChipsetConnectors[port];
}

std::optional<uint32_t> GetSataPortIndex(EFI_HANDLE disk) {
  const DevicePath path = DevicePath::Of(disk);
  const DiskLocation location = LocationOf(path);
  auto* info = ProtocolOn<EFI_DISK_INFO_PROTOCOL>(disk);
  uint32_t port = 0;
  uint32_t device = 0;
  if (location.link == DeviceNodeKind::NvmeNamespace || info == nullptr ||
      IsError(info->WhichIde(info, &port, &device))) {
    return std::nullopt;
  }
  if (location.link == DeviceNodeKind::Atapi) {
    return 2 * (device + (location.controller.function == kSecondIdeFunction ? 2 : 0)) + port;
  }
  return AhciConnector(location.controller, ReadControllerId(path).value_or(0), port);
}

std::u16string GetDiskModelName(EFI_HANDLE disk) {
  auto name = engine::GetControllerNameFromDriver(disk);
  // A bus driver names its children only when it is asked through their controller.
  const DevicePath path = DevicePath::Of(disk);
  for (size_t nodes = path.Nodes().size(); !name && nodes > 1; --nodes) {
    if (const auto parent =
            LocateDevice(EFI_DEVICE_PATH_PROTOCOL::kGuid, path.Slice(0, nodes - 1))) {
      name = engine::GetControllerNameFromDriver(parent->handle, disk);
    }
  }
  return WithoutTrailingBlanks(name.value_or(u"").substr(0, kMaxModelLength));
}

std::optional<std::u16string> DescribeDiskOption(const DevicePath& path,
                                                 const std::u16string& description) {
  const auto full_path = ExpandHardDiskDevicePath(path);
  if (!full_path) return std::nullopt;
  if (!LocateDevice(EFI_SIMPLE_FILE_SYSTEM_PROTOCOL::kGuid, *full_path))
    return WideSPrint(u"%s (Drive not present)", description);

  const auto partition = LocateDevice(EFI_BLOCK_IO_PROTOCOL::kGuid, *full_path);
  if (!partition) return std::nullopt;
  EFI_HANDLE disk = FindWholeDiskHandle(partition->handle);
  if (disk == partition->handle) return std::nullopt;

  const std::u16string model = GetDiskModelName(disk);
  const auto connector = GetSataPortIndex(disk);
  if (!connector) return model.empty() ? description : WideSPrint(u"%s (%s)", description, model);
  if (connector == kM2Connector) return WideSPrint(u"%s (%s%s)", description, u"M.2_1: ", model);
  return WideSPrint(u"%s (SATA6G_%d: %s)", description, *connector + 1, model);
}

void DecorateDiskBootOptions() {
  for (BootOption& option : BootOptionList()) {
    if (!option.path.Slice(0, 1).Has(DeviceNodeKind::HardDrive)) continue;
    if (auto name = DescribeDiskOption(option.path, option.description))
      option.description = std::move(*name);
  }
}

}  // namespace boot
