/*
 * Builds device paths for made-up hardware and turns paths into text, for direct callers as well
 * as through the UEFI device-path-to-text protocol. The builders nest: a USB or SATA path extends
 * a PCI path, which itself extends a root bridge node. For text, PathToText joins what NodeText
 * gives for each node, and NodeText falls back to raw bytes where no named form applies. The
 * protocol's two functions place the finished string in the current firmware's pool.
 */
#include "tests/host_firmware/device_paths.h"

#include "platform/text/format.h"
#include "platform/text/strings.h"
#include "tests/host_firmware/firmware.h"

namespace host {
namespace {

using platform::DeviceNode;
using platform::DevicePath;
using platform::WideSPrint;

constexpr uint32_t kPciRootBridgeId = 0x0A0341D0;
constexpr uint8_t kUsbController = 0x14;
constexpr uint8_t kSataController = 0x17;
constexpr uint16_t kNoPortMultiplier = 0xFFFF;

// Fails for kinds without a named form and also when As cannot read the node's data. NodeText
// answers both failures with the generic form.
Result<std::u16string> NamedNodeText(const DeviceNode& node) {
  switch (node.kind) {
    case DeviceNodeKind::Acpi: {
      const auto acpi = TRY(node.As<AcpiNodeData>());
      // An ACPI node with another id leaves the switch and so ends up in the generic form.
      if (acpi.hid != kPciRootBridgeId) break;
      return WideSPrint(u"PciRoot(0x%X)", uint32_t{acpi.uid});
    }
    case DeviceNodeKind::Pci: {
      const auto pci = TRY(node.As<PciNodeData>());
      return WideSPrint(u"Pci(0x%X,0x%X)", pci.device, pci.function);
    }
    case DeviceNodeKind::Usb: {
      const auto usb = TRY(node.As<std::array<uint8_t, 2>>());
      return WideSPrint(u"USB(0x%X,0x%X)", usb[0], usb[1]);
    }
    case DeviceNodeKind::Sata: {
      const auto sata = TRY(node.As<std::array<uint16_t, 3>>());
      return WideSPrint(u"Sata(0x%X,0x%X,0x%X)", sata[0], sata[1], sata[2]);
    }
    case DeviceNodeKind::HardwareVendor:
      return WideSPrint(u"VenHw(%g)", TRY(node.As<Guid>()));
    case DeviceNodeKind::FirmwareVolume:
      return WideSPrint(u"Fv(%g)", TRY(node.As<Guid>()));
    case DeviceNodeKind::FirmwareFile:
      return WideSPrint(u"FvFile(%g)", TRY(node.As<Guid>()));
    case DeviceNodeKind::FilePath:
      return platform::Ucs2Field(node.data);
    default:
      break;
  }
  return Error(EFI_UNSUPPORTED);
}

std::u16string NodeText(const DeviceNode& node) {
  if (auto named = NamedNodeText(node)) return *named;
  // Two digits for each byte keep the data unambiguous: type 3, subtype 9 with the bytes 0x0A and
  // 0xFF gives Path(3,9,0AFF).
  std::u16string text = WideSPrint(u"Path(%d,%d,", node.type(), node.subtype());
  for (const uint8_t byte : node.data) text += WideSPrint(u"%02X", byte);
  return text + u')';
}

char16_t* EFIAPI ConvertNode(const EFI_DEVICE_PATH_PROTOCOL* node, bool, bool) {
  if (node == nullptr) return nullptr;
  // The length is stored low byte first and includes the 4-byte header, so 0x06, 0x00 means 6
  // bytes, of which 2 are data.
  const size_t length = node->Length[0] | node->Length[1] << 8;
  const auto kind = static_cast<DeviceNodeKind>(node->Type << 8 | node->SubType);
  const ByteSpan data(reinterpret_cast<const uint8_t*>(node + 1), length - sizeof *node);
  return Firmware::Current().pool().DuplicateText(NodeText({kind, data}));
}

char16_t* EFIAPI ConvertPath(const EFI_DEVICE_PATH_PROTOCOL* path, bool, bool) {
  if (path == nullptr) return nullptr;
  return Firmware::Current().pool().DuplicateText(PathToText(DevicePath(path)));
}

}  // namespace

DevicePath NodePath(DeviceNodeKind kind, ByteSpan data) {
  return AppendDevicePathNode(DevicePath(), {kind, data});
}

DevicePath PciPath(uint8_t device, uint8_t function) {
  return AppendDevicePathNode(
      NodePath(DeviceNodeKind::Acpi, BytesOf(AcpiNodeData{kPciRootBridgeId, 0})),
      {DeviceNodeKind::Pci, BytesOf(PciNodeData{function, device})});
}

DevicePath UsbPath(uint8_t port) {
  return AppendDevicePathNode(PciPath(kUsbController), {DeviceNodeKind::Usb, Bytes{port, 0}});
}

DevicePath SataPath(uint16_t port) {
  // SataPath(2) reads as PciRoot(0x0)/Pci(0x17,0x0)/Sata(0x2,0xFFFF,0x0).
  return AppendDevicePathNode(
      PciPath(kSataController),
      {DeviceNodeKind::Sata, BytesOf(SataNodeData{port, kNoPortMultiplier, 0})});
}

DevicePath VendorPath(const Guid& vendor) {
  return NodePath(DeviceNodeKind::HardwareVendor, BytesOf(vendor));
}

std::u16string PathToText(const DevicePath& path) {
  std::u16string text;
  for (const DeviceNode& node : path.Nodes()) text += (text.empty() ? u"" : u"/") + NodeText(node);
  return text;
}

EFI_DEVICE_PATH_TO_TEXT_PROTOCOL DevicePathToText() { return {ConvertNode, ConvertPath}; }

}  // namespace host
