#include "boot/legacy/device_names.h"

#include <algorithm>

#include "base/services.h"
#include "boot/options/device_text.h"
#include "boot/options/node_field.h"
#include "engine/hii/strings.h"
#include "generated/string_ids.h"
#include "platform/hardware/hardware.h"
#include "platform/text/format.h"
#include "platform/text/strings.h"
#include "uefi/block_io.h"

namespace boot {
namespace {

using platform::DeviceNode;
using platform::DevicePath;
using Text = std::optional<std::u16string>;

constexpr size_t kLongestName = 50;
constexpr char16_t kUnknown[] = u"Unknown";

template <typename... Values>
std::u16string Format(StringId format, const Values&... values) {
  return platform::WideSPrint(engine::GetEngineString(format), values...).substr(0, kLongestName);
}

bool IsSerialAta(uint16_t bbs_index, std::span<const HDD_INFO> channels) {
  constexpr size_t kSataCapabilitiesWord = 76;
  constexpr uint16_t kSataSpeeds = 0b110;
  const size_t drive = bbs_index - size_t{1};
  if (drive / 2 >= channels.size()) return false;
  const uint16_t capabilities = channels[drive / 2].IdentifyDrive[drive % 2][kSataCapabilitiesWord];
  return capabilities != 0xFFFF && (capabilities & kSataSpeeds) != 0;
}

Text DescribeAtapi(const DeviceNode& node, bool serial) {
  constexpr StringId kPositions[] = {StringId::PrimaryMaster, StringId::PrimarySlave,
                                     StringId::SecondaryMaster, StringId::SecondarySlave};
  const auto [secondary, slave] = NodeField<AtapiNodeData>(node);
  const size_t position = 2 * secondary + slave;
  if (serial) return Format(StringId::SataPosition, position);
  if (position >= std::size(kPositions)) return std::nullopt;
  return Format(kPositions[position]);
}

std::u16string DescribeUsbClass(const DeviceNode& node) {
  constexpr uint8_t kPhysical = 5;
  constexpr uint8_t kMassStorage = 8;
  const uint8_t code = NodeField<UsbClassNodeData>(node).device_class;
  if (code == kPhysical) return Format(StringId::UsbPhysicalDevice, code);
  return Format(code == kMassStorage ? StringId::UsbStorageDevice : StringId::UsbClassDevice, code);
}

Text DescribeAttachment(const DeviceNode& node, bool serial_ata) {
  // Where the one field that is shown lies in the data of the less common nodes.
  constexpr size_t kWorldWideName = 4;
  constexpr size_t kFibreChannelLun = 12;
  constexpr size_t kInfiniBandDeviceId = 36;
  constexpr size_t kIpv4LocalPort = 8;
  constexpr size_t kIpv6LocalPort = 32;
  constexpr size_t kBaudRate = 4;
  constexpr size_t kIscsiLun = 4;
  using MacAddress = std::array<uint8_t, 32>;

  switch (node.kind) {
    case DeviceNodeKind::Atapi:
      return DescribeAtapi(node, serial_ata);
    case DeviceNodeKind::Scsi: {
      const auto [target, lun] = NodeField<ScsiNodeData>(node);
      return Format(StringId::ScsiDevice, target, lun);
    }
    case DeviceNodeKind::FibreChannel:
      return Format(StringId::FibreChannelDevice, NodeField<uint64_t>(node, kWorldWideName),
                    NodeField<uint64_t>(node, kFibreChannelLun));
    case DeviceNodeKind::Firewire:
      return Format(StringId::Ieee1394Device);
    case DeviceNodeKind::Usb:
      return Format(StringId::UsbDevice, NodeField<UsbNodeData>(node).parent_port);
    case DeviceNodeKind::I2o:
      return Format(StringId::I2oDevice, NodeField<uint32_t>(node));
    case DeviceNodeKind::InfiniBand:
      return Format(StringId::InfiniBandDevice, NodeField<uint64_t>(node, kInfiniBandDeviceId));
    case DeviceNodeKind::MessagingVendor:
      return Format(StringId::VendorDevice);
    case DeviceNodeKind::MacAddress:
      return Format(StringId::MacDevice, platform::AsciiField(NodeField<MacAddress>(node)));
    case DeviceNodeKind::Ipv4:
      return Format(StringId::Ipv4Device, NodeField<uint16_t>(node, kIpv4LocalPort));
    case DeviceNodeKind::Ipv6:
      return Format(StringId::Ipv6Device, NodeField<uint16_t>(node, kIpv6LocalPort));
    case DeviceNodeKind::Uart:
      return Format(StringId::UartDevice, NodeField<uint64_t>(node, kBaudRate));
    case DeviceNodeKind::UsbClass:
      return DescribeUsbClass(node);
    case DeviceNodeKind::LogicalUnit:
      return Format(StringId::UsbLogicalDevice, NodeField<uint8_t>(node));
    case DeviceNodeKind::Sata:
      return Format(StringId::SataDevice, NodeField<SataNodeData>(node).port);
    case DeviceNodeKind::Iscsi:
      return Format(StringId::IscsiDevice, NodeField<uint64_t>(node, kIscsiLun));
    default:
      return std::nullopt;
  }
}

std::u16string TypeText(BbsType type) {
  switch (type) {
    case BbsType::Floppy:
      return Format(StringId::BbsFloppy);
    case BbsType::HardDisk:
      return Format(StringId::BbsHardDisk);
    case BbsType::CdRom:
      return Format(StringId::BbsCdRom);
    case BbsType::Usb:
      return Format(StringId::BbsUsb);
    case BbsType::EmbeddedNetwork:
      return Format(StringId::BbsEmbeddedNetwork);
    case BbsType::Bev:
      return Format(StringId::BbsBev);
    default:
      return kUnknown;
  }
}

// The text lies in the first megabyte, which is the legacy BIOS's and not ours.
Text ReadDescription(const BBS_TABLE& entry) {
  const uint64_t address = entry.DescStringSegment * uint64_t{16} + entry.DescStringOffset;
  if (address == 0) return std::nullopt;
  std::u16string text;
  while (text.size() < kLongestName) {
    const uint8_t character = platform::ReadMmio8(address + text.size());
    if (character == 0) break;
    text.push_back(character);
  }
  return text;
}

// A drive behind a legacy option ROM has no handle in the table, but may have a block device.
DevicePath FindDrivePath(const BBS_TABLE& entry) {
  DevicePath own = DevicePath::Of(entry.Handle);
  if (!own.empty() || entry.DeviceType == BbsType::CdRom) return own;
  for (EFI_HANDLE handle : HandlesWith<EFI_BLOCK_IO_PROTOCOL>()) {
    DevicePath path = DevicePath::Of(handle);
    const auto node = path.Find(DeviceNodeKind::LegacyDrive);
    if (!node) continue;
    const auto drive = NodeField<LegacyDriveNodeData>(*node);
    if (drive.bus == entry.Bus && drive.device == entry.Device &&
        drive.function == entry.Function && drive.drive_number == entry.AssignedDriveNumber) {
      return path;
    }
  }
  return {};
}

}  // namespace

Text GetLegacyDeviceText(const DevicePath& path, uint16_t bbs_index,
                         std::span<const HDD_INFO> channels) {
  Text text;
  for (const DeviceNode& node : path.Nodes()) {
    if (Text attachment = DescribeAttachment(node, IsSerialAta(bbs_index, channels))) {
      text = std::move(attachment);
    }
  }
  return text;
}

std::u16string NameBbsDevice(const BbsInfo& bbs, uint16_t index) {
  const BBS_TABLE* entry = bbs.Entry(index);
  if (entry == nullptr) return kUnknown;

  Text name = ReadDescription(*entry);
  if (!name) {
    const Text attachment = GetLegacyDeviceText(DevicePath::Of(entry->Handle), index, bbs.channels);
    name = (attachment.value_or(kUnknown) + u' ' + TypeText(entry->DeviceType))
               .substr(0, kLongestName);
  }
  const Text size = GetDeviceSizeSuffix(FindDrivePath(*entry));
  if (!size) return *name;
  return (WithoutTrailingBlanks(*name) + u' ' + *size + u' ').substr(0, kLongestName - 1);
}

}  // namespace boot
