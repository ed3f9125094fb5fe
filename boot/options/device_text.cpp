#include "boot/options/device_text.h"

#include "base/services.h"
#include "boot/options/device_lookup.h"
#include "boot/options/node_field.h"
#include "engine/hii/strings.h"
#include "generated/string_ids.h"
#include "platform/text/format.h"
#include "platform/text/strings.h"
#include "uefi/block_io.h"

namespace boot {
namespace {

using platform::DeviceNode;
using platform::WideSPrint;

constexpr size_t kLongestDescription = 511;

// Older firmware separates the instances of a path with nodes of this type.
constexpr auto kInstanceSeparator = static_cast<DevicePathType>(0xFF);

std::u16string DescribePartition(const DeviceNode& node) {
  constexpr uint8_t kMbrSignature = 1;
  constexpr uint8_t kGuidSignature = 2;
  constexpr size_t kSignature = offsetof(HardDriveNodeData, signature);
  const auto partition = NodeField<HardDriveNodeData>(node);
  const uint32_t number = partition.partition_number;
  switch (partition.signature_type) {
    case kMbrSignature:
      return WideSPrint(u"HD(Part%d,Sig%08X)", number, NodeField<uint32_t>(node, kSignature));
    case kGuidSignature:
      return WideSPrint(u"HD(Part%d,Sig%g)", number, NodeField<Guid>(node, kSignature));
    default:
      return WideSPrint(u"HD(Part%d,MBRType=%02x,SigType=%02x)", number, partition.partition_format,
                        partition.signature_type);
  }
}

std::u16string DescribeOtherNode(const DeviceNode& node) {
  if (node.type() == DevicePathType::Acpi || node.type() == DevicePathType::End) return u"";
  if (node.type() == kInstanceSeparator) return u"|";
  return WideSPrint(u"DevicePath(Type %x, SubType %x)", node.type(), node.subtype());
}

std::u16string DescribeNode(const DeviceNode& node) {
  switch (node.kind) {
    case DeviceNodeKind::Pci: {
      const auto [function, device] = NodeField<PciNodeData>(node);
      return WideSPrint(u"PCI(%X|%X)\\", device, function);
    }
    case DeviceNodeKind::PcCard:
      return WideSPrint(u"Pccard(Socket %x)\\", NodeField<uint8_t>(node));
    case DeviceNodeKind::HardwareVendor:
      return WideSPrint(u"VenHw(%g)\\", NodeField<Guid>(node));
    case DeviceNodeKind::Atapi: {
      const auto [secondary, slave] = NodeField<AtapiNodeData>(node);
      return WideSPrint(u"ATA(%s,%s)\\", secondary != 0 ? u"Sec" : u"Pri",
                        slave != 0 ? u"Sl" : u"Ma");
    }
    case DeviceNodeKind::Scsi: {
      const auto [target, lun] = NodeField<ScsiNodeData>(node);
      return WideSPrint(u"SCSI(%x,%x)\\", target, lun);
    }
    case DeviceNodeKind::Usb: {
      const auto [port, interface] = NodeField<UsbNodeData>(node);
      return WideSPrint(u"USB(%x,%x)\\", port, interface);
    }
    case DeviceNodeKind::MessagingVendor:
      return WideSPrint(u"VenMsg(%g)\\", NodeField<Guid>(node));
    case DeviceNodeKind::HardDrive:
      return DescribePartition(node);
    case DeviceNodeKind::CdRom:
      return WideSPrint(u"CDROM(Entry%x)\\", NodeField<uint32_t>(node));
    case DeviceNodeKind::MediaVendor:
      return WideSPrint(u"VenMedia(%g)\\", NodeField<Guid>(node));
    case DeviceNodeKind::FilePath:
      return platform::Ucs2Field(node.data);
    default:
      return DescribeOtherNode(node);
  }
}

// The block device that a path names. A partition is known by its signature: where the path names
// its port too, the disk on that port must hold it, so that a disk that came in place of another
// is not taken for it; a path that begins at the partition finds it on any disk.
Result<EFI_HANDLE> FindNamedDevice(const platform::DevicePath& path) {
  const auto partition = path.Find(DeviceNodeKind::HardDrive);
  if (!partition) return TRY(LocateDevice(EFI_BLOCK_IO_PROTOCOL::kGuid, path)).handle;
  const HardDriveNodeData wanted = TRY(partition->As<HardDriveNodeData>());
  if (path.Nodes().front().kind == DeviceNodeKind::HardDrive) return FindPartitionHandle(wanted);
  const EFI_HANDLE found = TRY(LocateDevice(EFI_BLOCK_IO_PROTOCOL::kGuid, path)).handle;
  if (!IsPartitionNamed(found, wanted)) return Error(EFI_NOT_FOUND);
  return found;
}

}  // namespace

std::u16string DescribeDevicePath(const platform::DevicePath& path) {
  std::u16string text;
  for (const DeviceNode& node : path.Nodes()) text += DescribeNode(node);
  return text.substr(0, kLongestDescription);
}

std::optional<std::u16string> GetBlockDeviceSizeText(const platform::DevicePath& path) {
  constexpr uint32_t kUnknownBlockSize = 0xFFFF;
  const auto device = FindNamedDevice(path);
  if (!device) return std::nullopt;
  const EFI_BLOCK_IO_MEDIA& media =
      *ProtocolOn<EFI_BLOCK_IO_PROTOCOL>(FindWholeDiskHandle(*device))->Media;
  if (!media.MediaPresent || media.BlockSize == kUnknownBlockSize) return std::nullopt;
  return WideSPrint(u" (%dMB) ", (media.BlockSize * (media.LastBlock + 1)) >> 20);
}

namespace {

bool IsSizedPath(const platform::DevicePath& path) {
  using enum DeviceNodeKind;
  for (const DeviceNodeKind kind : {Atapi, Usb, Sata, NvmeNamespace, LegacyDrive}) {
    if (path.Has(kind)) return true;
  }
  return false;
}

}  // namespace

std::optional<std::u16string> GetDeviceSizeSuffix(const platform::DevicePath& path) {
  return IsSizedPath(path) ? GetBlockDeviceSizeText(path) : std::nullopt;
}

std::optional<std::u16string> GetBootOptionSuffix(const platform::DevicePath& path) {
  if (IsSizedPath(path) && !FindNamedDevice(path)) {
    return WideSPrint(u" (%s) ", engine::GetEngineString(StringId::DeviceNotPresent));
  }
  return GetDeviceSizeSuffix(path);
}

std::u16string WithoutTrailingBlanks(std::u16string text) {
  text.erase(text.find_last_not_of(u' ') + 1);
  return text;
}

}  // namespace boot
