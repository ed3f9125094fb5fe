#pragma once

#include "uefi/types.h"

// The header of one device path node. platform::DevicePath walks and builds whole paths.
struct EFI_DEVICE_PATH_PROTOCOL {
  static constexpr Guid kGuid{"09576E91-6D3F-11D2-8E39-00A0C969723B"};

  uint8_t Type;
  uint8_t SubType;
  uint8_t Length[2];
};
static_assert(sizeof(EFI_DEVICE_PATH_PROTOCOL) == 4);

enum class DevicePathType : uint8_t {
  Hardware = 1,
  Acpi = 2,
  Messaging = 3,
  Media = 4,
  Bbs = 5,
  End = 0x7F,
};

// A node's type in the high byte and its subtype in the low byte.
enum class DeviceNodeKind : uint16_t {
  Pci = 0x0101,
  PcCard = 0x0102,
  MemoryMapped = 0x0103,
  HardwareVendor = 0x0104,
  Controller = 0x0105,
  Acpi = 0x0201,
  ExpandedAcpi = 0x0202,
  AcpiAdr = 0x0203,
  Atapi = 0x0301,
  Scsi = 0x0302,
  FibreChannel = 0x0303,
  Firewire = 0x0304,
  Usb = 0x0305,
  I2o = 0x0306,
  InfiniBand = 0x0309,
  MessagingVendor = 0x030A,
  MacAddress = 0x030B,
  Ipv4 = 0x030C,
  Ipv6 = 0x030D,
  Uart = 0x030E,
  UsbClass = 0x030F,
  UsbWwid = 0x0310,
  LogicalUnit = 0x0311,
  Sata = 0x0312,
  Iscsi = 0x0313,
  NvmeNamespace = 0x0317,
  Uri = 0x0318,
  HardDrive = 0x0401,
  CdRom = 0x0402,
  MediaVendor = 0x0403,
  FilePath = 0x0404,
  MediaProtocol = 0x0405,
  FirmwareFile = 0x0406,
  FirmwareVolume = 0x0407,
  Bbs = 0x0501,
  LegacyDrive = 0x0509,  // A disk that only a legacy option ROM can reach.
  EndOfInstance = 0x7F01,
  End = 0x7FFF,
};

// What follows the header, for the nodes whose fields are read or written here.

struct [[gnu::packed]] PciNodeData {
  uint8_t function;
  uint8_t device;
};

struct [[gnu::packed]] AcpiNodeData {
  uint32_t hid;
  uint32_t uid;
};

struct [[gnu::packed]] AtapiNodeData {
  uint8_t secondary;
  uint8_t slave;
};

struct [[gnu::packed]] ScsiNodeData {
  uint16_t target;
  uint16_t lun;
};

struct [[gnu::packed]] UsbNodeData {
  uint8_t parent_port;
  uint8_t interface;
};

// 0xFFFF and 0xFF stand for any id and any code.
struct [[gnu::packed]] UsbClassNodeData {
  uint16_t vendor;
  uint16_t product;
  uint8_t device_class;
  uint8_t subclass;
  uint8_t protocol;
};

// The serial number fills the rest of the node.
struct [[gnu::packed]] UsbWwidNodeData {
  uint16_t interface;
  uint16_t vendor;
  uint16_t product;
};

struct [[gnu::packed]] LegacyDriveNodeData {
  uint8_t bus;
  uint8_t device;
  uint8_t function;
  uint64_t drive_number;
};

struct [[gnu::packed]] SataNodeData {
  uint16_t port;
  uint16_t multiplier_port;
  uint16_t lun;
};

struct [[gnu::packed]] HardDriveNodeData {
  uint32_t partition_number;
  uint64_t partition_start;
  uint64_t partition_size;
  uint8_t signature[16];
  uint8_t partition_format;
  uint8_t signature_type;
};
static_assert(sizeof(HardDriveNodeData) == 38);
