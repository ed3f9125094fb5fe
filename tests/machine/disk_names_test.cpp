/*
 * Checks how a SATA port becomes the connector number on the board. Each case builds a fresh
 * firmware with a fake PCI controller and a fake disk beneath it, then asks GetSataPortIndex about
 * the disk's handle.
 */
#include "boot/hooks/disk_names.h"

#include <gtest/gtest.h>

#include "tests/host_firmware/firmware.h"
#include "uefi/disk_info.h"
#include "uefi/pci_io.h"

namespace {

struct Case {
  uint8_t device;
  uint8_t function;
  // Vendor in the low half and device in the high half, as PCI configuration space begins:
  // 0x43B51022 is device 0x43B5 of vendor 0x1022.
  uint32_t controller_id;
  uint32_t port;
  // Empty where the port has no known connector, as for port 8 of a controller whose port 3 has
  // one.
  std::optional<uint32_t> connector;
};

template <typename Protocol>
struct Fake : Protocol {
  // The callbacks capture nothing, so they cast the protocol pointer that they receive back to
  // Fake and read their answer here.
  uint32_t number;
};

TEST(DiskNames, PortsAreNumberedLikeTheBoardsConnectors) {
  const Case cases[] = {
      {0, 1, 0x43B51022, 3, 5},
      {0, 1, 0x43C81022, 2, 4},
      {0, 1, 0x43B51022, 8, std::nullopt},
      {17, 0, 0, 1, 4},
      {17, 0, 0, 2, 2},
      {0, 2, 0x79011022, 3, 4},
      {0, 0, 0x79041022, 3, 3},
      {31, 2, 0x29228086, 0, std::nullopt},
  };
  for (const Case& tested : cases) {
    host::Firmware firmware;
    Fake<EFI_PCI_IO_PROTOCOL> pci{{}, tested.controller_id};
    // Every read gives the controller's identity, whatever offset is asked for.
    pci.Pci.Read = [](EFI_PCI_IO_PROTOCOL* self, EFI_PCI_IO_PROTOCOL_WIDTH, uint32_t, size_t,
                      void* id) EFIAPI {
      *static_cast<uint32_t*>(id) = static_cast<Fake<EFI_PCI_IO_PROTOCOL>*>(self)->number;
      return EFI_SUCCESS;
    };
    Fake<EFI_DISK_INFO_PROTOCOL> info{{}, tested.port};
    info.WhichIde = [](EFI_DISK_INFO_PROTOCOL* self, uint32_t* port, uint32_t*) EFIAPI {
      *port = static_cast<Fake<EFI_DISK_INFO_PROTOCOL>*>(self)->number;
      return EFI_SUCCESS;
    };
    const platform::DevicePath controller = host::PciPath(tested.device, tested.function);
    host::Handles& handles = firmware.handles();
    handles.Install<EFI_PCI_IO_PROTOCOL>(&pci, handles.AddDevice(controller));
    // The SATA node is the same in every case, so the port can come only from WhichIde. The PCI
    // protocol sits on the parent's handle, which has to be found through the path.
    EFI_HANDLE disk = handles.AddDevice(AppendDevicePath(
        controller, host::NodePath(DeviceNodeKind::Sata, BytesOf(SataNodeData{}))));
    handles.Install<EFI_DISK_INFO_PROTOCOL>(&info, disk);
    EXPECT_EQ(boot::GetSataPortIndex(disk), tested.connector)
        << tested.controller_id << " port " << tested.port;
  }
}

}  // namespace
