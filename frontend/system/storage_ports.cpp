#include "frontend/system/storage_ports.h"

#include <algorithm>
#include <array>

#include "base/resident.h"
#include "base/services.h"
#include "boot/hooks/disk_names.h"
#include "boot/options/device_lookup.h"
#include "frontend/system/ata_identify.h"
#include "frontend/system/markup.h"
#include "frontend/system/processor.h"
#include "platform/text/format.h"
#include "protocols/chipset.h"
#include "uefi/disk_info.h"
#include "uefi/pci_root_bridge_io.h"

namespace frontend {
namespace {

using platform::DevicePath;
using platform::WideSPrint;

constexpr uint32_t kM2Socket = 4;
constexpr uint8_t kIdeSubClass = 1;
constexpr uint8_t kSecondIdeFunction = 5;

// Device id above vendor id.
constexpr uint32_t kChipsetIds[] = {0x43B01022, 0x43B11022, 0x43B21022, 0x43B31022, 0x43C61022};
constexpr uint32_t kChipsetSataIds[] = {0x43B51022, 0x43B61022, 0x43B71022,
                                        0x43B81022, 0x43C81022, 0x43BD1022};
// By the chipset's port index.
constexpr PciFunction kChipsetBridges[] = {{0, 2, 1}, {0, 2, 2}, {0, 2, 3}, {0, 2, 4},
                                           {0, 2, 5}, {0, 1, 1}, {0, 1, 2}, {0, 1, 3}};

struct StoragePortList {
  bool built = false;
  std::array<std::optional<AtaIdentify>, kStoragePortCount> drives;
};

// What the drives hang from: the chipset behind the processor's bridge port, the processor's own
// SATA controller behind its M.2 port.
struct Topology {
  CpuPackageClass processor;
  PciFunction chipset_port;
  PciFunction processor_port;
  EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL* root_bridge;
};

struct SataController {
  PciFunction place;
  bool in_chipset = false;
  // The port that is wired to the M.2 socket.
  std::optional<uint32_t> m2_port;
};

template <size_t kCount>
bool IsOneOf(const uint32_t (&ids)[kCount], uint32_t id) {
  return std::find(ids, ids + kCount, id) != ids + kCount;
}

Result<Topology> FindTopology() {
  const CpuPortLocation bridge = TRY(GetCpuBridgePortLocation());
  const CpuPortLocation m2 = TRY(GetCpuM2PortLocation());
  return Topology{bridge.processor, bridge.port, m2.port,
                  TRY(Require<EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL>())};
}

Result<SataController> FindChipsetController() {
  const ChipsetRecord* chipset = TRY(Require<CHIPSET_PROTOCOL>())->record;
  if (chipset == nullptr || chipset->port >= std::size(kChipsetBridges) ||
      !IsOneOf(kChipsetIds, chipset->id)) {
    return Error(EFI_UNSUPPORTED);
  }
  return SataController{kChipsetBridges[chipset->port].Behind(0, 1), true, std::nullopt};
}

std::optional<SataController> FindProcessorController(const Topology& board, PciFunction first) {
  if (board.processor == CpuPackageClass::Family15h) {
    if (first != kFamily15hSata) return std::nullopt;
    return SataController{kFamily15hSata, false, 1};
  }
  if (first != board.processor_port) return std::nullopt;
  if (board.processor == CpuPackageClass::Family17h) {
    return SataController{first.Behind(0, 2), false, 3};
  }
  return SataController{first.Behind(0, 0), false, 1};
}

bool IsInIdeMode(const Topology& board, PciFunction controller) {
  const uint64_t address = uint64_t{controller.bus} << 24 | uint64_t{controller.device} << 16 |
                           uint64_t{controller.function} << 8 | pci_register::kSubClass;
  uint8_t sub_class = 0;
  board.root_bridge->Pci.Read(board.root_bridge, EfiPciIoWidthUint8, address, 1, &sub_class);
  return sub_class == kIdeSubClass;
}

uint32_t IdePort(uint32_t channel, uint32_t device, PciFunction first) {
  uint32_t port = device + 2 * channel;
  if (port == 1 || port == 2) port = 3 - port;
  return first.function == kSecondIdeFunction ? port + 4 : port;
}

std::optional<uint32_t> PortOf(EFI_DISK_INFO_PROTOCOL& drive, const Topology& board,
                               const SataController& controller, PciFunction first) {
  uint32_t channel = 0;
  uint32_t device = 0;
  if (IsError(drive.WhichIde(&drive, &channel, &device))) return std::nullopt;
  uint32_t port = channel;
  if (IsInIdeMode(board, controller.place)) {
    port = IdePort(channel, device, first);
  } else if (controller.in_chipset) {
    const auto connector = ChipsetSataConnector(channel);
    if (!connector) return std::nullopt;
    port = *connector - 1;
  }
  return port == controller.m2_port ? kM2Socket : port;
}

// An error ends the search for drives.
EFI_STATUS ListDrive(EFI_HANDLE handle, const Topology& board) {
  const DevicePath path = DevicePath::Of(handle);
  const auto node = path.Find(DeviceNodeKind::Pci);
  if (!node) return EFI_SUCCESS;
  const PciNodeData place = node->As<PciNodeData>().value_or({});
  const PciFunction first{0, place.device, place.function};

  std::optional<SataController> controller;
  if (first != board.chipset_port) {
    controller = FindProcessorController(board, first);
  } else if (!GetStorageControllerKind(path)) {
    controller = TRY(FindChipsetController());
  }
  if (!controller) return EFI_SUCCESS;

  auto& drive = *ProtocolOn<EFI_DISK_INFO_PROTOCOL>(handle);
  const auto port = PortOf(drive, board, *controller, first);
  AtaIdentify identify{};
  uint32_t size = sizeof(identify);
  if (port && *port < kStoragePortCount && !IsError(drive.Identify(&drive, &identify, &size))) {
    Resident<StoragePortList>().drives[*port] = identify;
  }
  return EFI_SUCCESS;
}

}  // namespace

void BuildStoragePortList() {
  if (std::exchange(Resident<StoragePortList>().built, true)) return;
  const auto board = FindTopology();
  if (!board) return;
  for (EFI_HANDLE handle : HandlesWith<EFI_DISK_INFO_PROTOCOL>()) {
    if (IsError(ListDrive(handle, *board))) return;
  }
}

std::u16string GetStorageText(size_t port) {
  if (port >= kStoragePortCount) return {};
  const std::optional<AtaIdentify>& drive = Resident<StoragePortList>().drives[port];
  const std::u16string sata_label = WideSPrint(u"SATA6G_%d", port + 1);
  if (drive && drive->IsPacketDevice()) return LabelledText(sata_label, drive->Model() + u" ATAPI");
  return LabelledText(
      port == kM2Socket ? u"M.2_1" : sata_label,
      drive ? WideSPrint(u"%s (%s)", drive->Model(), CapacityText(drive->CapacityInBytes()))
            : kNotAvailable);
}

bool GetStorageControllerKind(const DevicePath& drive) {
  const auto controller = boot::LocateDevice(EFI_PCI_IO_PROTOCOL::kGuid, drive);
  auto* pci = controller ? ProtocolOn<EFI_PCI_IO_PROTOCOL>(controller->handle) : nullptr;
  size_t segment = 0;
  size_t bus = 0;
  size_t device = 0;
  size_t function = 0;
  if (pci == nullptr || IsError(pci->GetLocation(pci, &segment, &bus, &device, &function))) {
    return false;
  }
  const PciFunction place{static_cast<uint8_t>(bus), static_cast<uint8_t>(device),
                          static_cast<uint8_t>(function)};
  if (device == 0 && function == 1 && IsOneOf(kChipsetSataIds, place.Read32(pci_register::kId))) {
    return false;
  }
  const uint16_t device_class = place.Read16(pci_register::kSubClass);
  return device_class == pci_class::kAhci || device_class == pci_class::kNvme;
}

std::optional<uint32_t> ChipsetSataConnector(uint32_t channel) {
  const auto index = boot::ChipsetSataConnectorIndex(channel);
  if (!index) return std::nullopt;
  return *index + 1;
}

}  // namespace frontend
