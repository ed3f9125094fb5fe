#include "board/chipset/pci_space.h"

#include <deque>

#include "base/resident.h"
#include "board/board.h"
#include "board/hardware/hardware_bus.h"
#include "uefi/pci_root_bridge_io.h"

namespace board {
namespace {

using platform::DevicePath;
using RootBridge = EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL;

constexpr uint64_t kWindow = 0xF8000000;
constexpr uint64_t kWindowSize = 64 << 20;
constexpr size_t kClassRegister = 0x09;
constexpr size_t kSecondaryBusRegister = 0x19;
constexpr size_t kSubordinateBusRegister = 0x1A;
constexpr uint32_t kBridgeClass = 0x060400;

struct FunctionHandle {
  EFI_PCI_IO_PROTOCOL io;  // First, so that an operation finds the rest.
  const SimulatedFunction* function;
};

class PciSpace final : public SimulatedDevice {
 public:
  const SimulatedFunction* Find(PciPlace place) const {
    for (const SimulatedFunction& function : functions) {
      if (function.place() == place) return &function;
    }
    return nullptr;
  }

  std::optional<uint32_t> ReadMemory(uint64_t address, uint8_t width) override {
    const uint64_t offset = address - kWindow;
    if (offset >= kWindowSize) return std::nullopt;
    const auto* function =
        Find({static_cast<uint8_t>(offset >> 20), static_cast<uint8_t>(offset >> 15 & 0x1F),
              static_cast<uint8_t>(offset >> 12 & 0x7)});
    if (function == nullptr) return std::nullopt;
    return function->Get(offset & 0xFFF, width);
  }

  std::deque<SimulatedFunction> functions;
  std::deque<DevicePath> paths;
  std::deque<FunctionHandle> handles;
  RootBridge own_root_bridge{};
  std::optional<ScopedValue<RootBridge::Transfer>> root_bridge_read;
};

PciSpace& Space() { return Resident<PciSpace>(); }

void CopyRegisters(const SimulatedFunction* function, size_t offset, size_t size, void* buffer) {
  for (size_t i = 0; i < size; ++i) {
    static_cast<uint8_t*>(buffer)[i] = function != nullptr ? function->Get(offset + i, 1) : 0xFF;
  }
}

EFI_STATUS EFIAPI ReadThroughRootBridge(RootBridge* self, EFI_PCI_IO_PROTOCOL_WIDTH width,
                                        uint64_t address, size_t count, void* buffer) {
  const PciPlace place{static_cast<uint8_t>(address >> 24), static_cast<uint8_t>(address >> 16),
                       static_cast<uint8_t>(address >> 8)};
  const RootBridge::Transfer machine_read = Space().root_bridge_read->previous();
  if (place.bus < kFirstSimulatedBus && machine_read != nullptr) {
    return machine_read(self, width, address, count, buffer);
  }
  if (width > EfiPciIoWidthUint64) return EFI_INVALID_PARAMETER;
  CopyRegisters(Space().Find(place), address & 0xFF, count << width, buffer);
  return EFI_SUCCESS;
}

const SimulatedFunction& FunctionOf(EFI_PCI_IO_PROTOCOL* io) {
  return *reinterpret_cast<FunctionHandle*>(io)->function;
}

EFI_STATUS EFIAPI ReadConfiguration(EFI_PCI_IO_PROTOCOL* self, EFI_PCI_IO_PROTOCOL_WIDTH width,
                                    uint32_t offset, size_t count, void* buffer) {
  if (width > EfiPciIoWidthUint64) return EFI_INVALID_PARAMETER;
  CopyRegisters(&FunctionOf(self), offset, count << width, buffer);
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI GetLocation(EFI_PCI_IO_PROTOCOL* self, size_t* segment, size_t* bus,
                              size_t* device, size_t* function) {
  const PciPlace place = FunctionOf(self).place();
  *segment = 0;
  *bus = place.bus;
  *device = place.device;
  *function = place.function;
  return EFI_SUCCESS;
}

template <typename... Arguments>
EFI_STATUS EFIAPI Unsupported(Arguments... /*arguments*/) {
  return EFI_UNSUPPORTED;
}

// The platform's drivers probe every PCI I/O, so no operation may be null.
EFI_PCI_IO_PROTOCOL ConfigurationOnlyIo() {
  EFI_PCI_IO_PROTOCOL io{};
  io.PollMem = io.PollIo = io.CopyMem = io.Map = io.Unmap = io.AllocateBuffer = io.FreeBuffer =
      io.Flush = io.Attributes = io.GetBarAttributes = io.SetBarAttributes =
          reinterpret_cast<void*>(&Unsupported<>);
  io.Mem = io.Io = {Unsupported, Unsupported};
  io.Pci = {ReadConfiguration, Unsupported};
  io.GetLocation = GetLocation;
  return io;
}

}  // namespace

SimulatedFunction::SimulatedFunction(PciPlace place, uint32_t id, uint32_t class_code)
    : place_(place) {
  Set(0, sizeof(id), id);
  Set(kClassRegister, 3, class_code);
}

uint32_t SimulatedFunction::Get(size_t offset, size_t width) const {
  uint32_t value = 0;
  for (size_t i = 0; i < width; ++i) {
    const uint32_t byte = offset + i < registers_.size() ? registers_[offset + i] : 0xFF;
    value |= byte << (8 * i);
  }
  return value;
}

void SimulatedFunction::Set(size_t offset, size_t width, uint32_t value) {
  for (size_t i = 0; i < width; ++i) registers_[offset + i] = value >> (8 * i);
}

EFI_STATUS StartPciSpace() {
  PciSpace& space = Space();
  AttachDevice(space);
  RootBridge* root_bridge = Locate<RootBridge>();
  if (root_bridge == nullptr) {
    root_bridge = &space.own_root_bridge;
    TRY(Publish(root_bridge));
  }
  space.root_bridge_read.emplace(root_bridge->Pci.Read, ReadThroughRootBridge);
  return EFI_SUCCESS;
}

SimulatedFunction& AddPciFunction(PciPlace place, uint32_t id, uint32_t class_code) {
  return Space().functions.emplace_back(place, id, class_code);
}

SimulatedFunction& AddPciBridge(PciPlace place, uint32_t id, uint8_t secondary_bus) {
  SimulatedFunction& bridge = AddPciFunction(place, id, kBridgeClass);
  bridge.Set(kSecondaryBusRegister, 1, secondary_bus);
  bridge.Set(kSubordinateBusRegister, 1, secondary_bus);
  return bridge;
}

DevicePath PathBehindBridge(PciPlace bridge, PciPlace function) {
  // A second root, so that no path of the emulator's own starts like this one.
  constexpr AcpiNodeData kPciRoot{.hid = 0x0A0341D0, .uid = 1};
  DevicePath path = AppendDevicePathNode(DevicePath(), {DeviceNodeKind::Acpi, BytesOf(kPciRoot)});
  for (const PciPlace& place : {bridge, function}) {
    const PciNodeData node{.function = place.function, .device = place.device};
    path = AppendDevicePathNode(path, {DeviceNodeKind::Pci, BytesOf(node)});
  }
  return path;
}

EFI_STATUS PublishPciFunction(const SimulatedFunction& function, PciPlace bridge) {
  DevicePath& path = Space().paths.emplace_back(PathBehindBridge(bridge, function.place()));
  FunctionHandle& published =
      Space().handles.emplace_back(FunctionHandle{ConfigurationOnlyIo(), &function});
  EFI_HANDLE handle = TRY(Publish(const_cast<EFI_DEVICE_PATH_PROTOCOL*>(path.get())));
  TRY(Publish(&published.io, handle));
  void* interface = nullptr;
  return Boot().OpenProtocol(handle, &EFI_PCI_IO_PROTOCOL::kGuid, &interface, ImageHandle(), handle,
                             EFI_OPEN_PROTOCOL_BY_DRIVER);
}

}  // namespace board
