#include "utilities/erase/sata_port_label.h"

#include "base/services.h"
#include "boot/options/device_lookup.h"
#include "frontend/system/processor.h"
#include "frontend/system/storage_ports.h"
#include "platform/text/format.h"
#include "uefi/pci_io.h"

namespace utilities {
namespace {

using frontend::CpuPackageClass;
using frontend::PciFunction;

constexpr char16_t kFirstSocket[] = u"M.2_1: ";
constexpr char16_t kSecondSocket[] = u"M.2_2: ";

// The processor's root port that is wired to the first socket.
constexpr PciFunction kSocketRootPort{0, 1, 1};
constexpr uint32_t kNoDevice = 0xFFFFFFFF;

Result<PciFunction> ControllerOf(const platform::DevicePath& drive) {
  const auto found = boot::LocateDevice(EFI_PCI_IO_PROTOCOL::kGuid, drive);
  if (!found) return Error(EFI_NOT_FOUND);
  auto* pci = TRY(RequireOn<EFI_PCI_IO_PROTOCOL>(found->handle));
  size_t segment = 0;
  size_t bus = 0;
  size_t device = 0;
  size_t function = 0;
  TRY(pci->GetLocation(pci, &segment, &bus, &device, &function));
  return PciFunction{static_cast<uint8_t>(bus), static_cast<uint8_t>(device),
                     static_cast<uint8_t>(function)};
}

// A drive in the second socket brings its own controller, behind one of the chipset's bridges.
bool IsInSecondSocket(const platform::DevicePath& drive, PciFunction chipset_port) {
  const PciFunction socket_bridge = chipset_port.Behind(0, 2).Behind(4, 0);
  if (socket_bridge.Read32(frontend::pci_register::kId) == kNoDevice) return false;
  const auto controller = ControllerOf(drive);
  return controller && controller->bus == socket_bridge.Behind(0, 0).bus &&
         controller->Read16(frontend::pci_register::kSubClass) == frontend::pci_class::kAhci;
}

// The port of the processor's own SATA controller that leads to the first socket.
uint8_t SocketPortOf(CpuPackageClass processor) {
  return processor == CpuPackageClass::Family17h ? 3 : 1;
}

}  // namespace

Result<std::u16string> SataPortLabel(const platform::DevicePath& drive, uint8_t port) {
  const frontend::CpuPortLocation bridge = TRY(frontend::GetCpuBridgePortLocation());
  const frontend::CpuPortLocation chipset = TRY(frontend::GetCpuM2PortLocation());
  const auto node = drive.Find(DeviceNodeKind::Pci);
  if (!node) return u"";
  const PciNodeData place = node->As<PciNodeData>().value_or({});
  const PciFunction first{0, place.device, place.function};

  const bool is_family15h = bridge.processor == CpuPackageClass::Family15h;
  if (!is_family15h && first == kSocketRootPort) return kFirstSocket;
  if (first == (is_family15h ? frontend::kFamily15hSata : bridge.port)) {
    return port == SocketPortOf(bridge.processor) ? kFirstSocket : u"";
  }
  if (first != chipset.port) return u"";
  if (IsInSecondSocket(drive, chipset.port)) return kSecondSocket;
  const auto connector = frontend::ChipsetSataConnector(port);
  return connector ? platform::WideSPrint(u"P%d", *connector) : u"";
}

}  // namespace utilities
