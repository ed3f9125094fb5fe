#include "board/storage/storage_bus.h"

#include <algorithm>
#include <deque>

#include "base/resident.h"
#include "board/board.h"
#include "board/chipset/chipset.h"
#include "board/storage/drive_security.h"
#include "board/storage/security_commands.h"
#include "protocols/storage_bus.h"
#include "uefi/ata_commands.h"
#include "uefi/ata_pass_thru.h"

namespace board {
namespace {

using platform::DevicePath;
using Controller = EFI_ATA_PASS_THRU_PROTOCOL;

constexpr uint32_t kSectorSize = 512;

struct Disk {
  StorageDevice record{};
  Controller* controller = nullptr;
  DevicePath path;
};

// Other drivers keep pointers into both.
struct StorageBuses {
  std::deque<STORAGE_BUS_PROTOCOL> buses;
  std::deque<Disk> disks;
};

StorageBuses& Buses() { return Resident<StorageBuses>(); }

EFI_ATA_COMMAND_BLOCK ToRegisters(const StorageCommand& command) {
  const auto sectors = static_cast<uint16_t>(command.byte_count / kSectorSize);
  return {.Reserved1 = {},
          .AtaCommand = command.command,
          .AtaFeatures = command.features,
          .AtaLba = {command.lba[0], command.lba[1], command.lba[2]},
          .AtaDeviceHead = command.device,
          .AtaLbaExp = {command.lba[3], command.lba[4], command.lba[5]},
          .AtaFeaturesExp = command.features_high,
          .AtaSectorCount = command.sector_count != 0 ? command.sector_count : sectors,
          .Reserved2 = {}};
}

EFI_STATUS Send(const Disk& disk, const StorageCommand& command, AtaProtocol protocol) {
  const size_t size = protocol == AtaProtocol::NonData ? 0 : command.byte_count;
  const MutableByteSpan data(static_cast<uint8_t*>(command.buffer), size);
  PoolBuffer aligned = TRY(PoolBuffer::CopyOf(data));
  const uint32_t in_size = protocol == AtaProtocol::PioIn ? size : 0;

  EFI_ATA_STATUS_BLOCK status{};
  EFI_ATA_COMMAND_BLOCK registers = ToRegisters(command);
  EFI_ATA_PASS_THRU_COMMAND_PACKET packet{
      .Asb = &status,
      .Acb = &registers,
      .Timeout = Seconds(30),
      .InDataBuffer = aligned.data(),
      .OutDataBuffer = aligned.data(),
      .InTransferLength = in_size,
      .OutTransferLength = static_cast<uint32_t>(size) - in_size,
      .Protocol = protocol,
      .Length = kAtaLengthInBytes};
  TRY(disk.controller->PassThru(disk.controller, disk.record.port, Controller::kNoPort, &packet,
                                nullptr));
  std::copy_n(aligned.begin(), in_size, data.begin());
  return EFI_SUCCESS;
}

// The security feature is simulated for one disk. Others answer as the emulator has them.
EFI_STATUS Run(const Disk& disk, const StorageCommand& command, AtaProtocol protocol) {
  if (disk.record.handle != FindSataDisk()) return Send(disk, command, protocol);
  if (const auto status = RunSecurityCommand(disk.record.handle, command)) return *status;
  TRY(Send(disk, command, protocol));
  if (command.command == Raw(AtaCommand::IdentifyDevice)) {
    AddSecurityWords({static_cast<uint8_t*>(command.buffer), command.byte_count});
  }
  return EFI_SUCCESS;
}

EFI_STATUS Execute(const StorageDevice* device, const StorageCommand* command,
                   AtaProtocol protocol) {
  for (const Disk& disk : Buses().disks) {
    if (&disk.record == device && command != nullptr) return Run(disk, *command, protocol);
  }
  return EFI_INVALID_PARAMETER;
}

EFI_STATUS EFIAPI ExecuteDataCommand(StorageDevice* device, StorageCommand* command, bool write) {
  return Execute(device, command, write ? AtaProtocol::PioOut : AtaProtocol::PioIn);
}

EFI_STATUS EFIAPI ExecuteNonDataCommand(StorageDevice* device, StorageCommand* command) {
  return Execute(device, command, AtaProtocol::NonData);
}

Result<StorageDevice*> AddDisk(EFI_HANDLE handle, Controller& controller, uint16_t port) {
  Disk found{.record = {}, .controller = &controller, .path = {}};
  found.record.port = static_cast<uint8_t>(port);
  found.record.state = StorageDeviceState::Configured;
  TRY(Send(found,
           {.buffer = MutableBytesOf(found.record).data() + offsetof(StorageDevice, identify),
            .byte_count = kSectorSize,
            .command = Raw(AtaCommand::IdentifyDevice)},
           AtaProtocol::PioIn));
  const SataNodeData node{.port = port, .multiplier_port = Controller::kNoPort, .lun = 0};
  const DevicePath emulator_path =
      AppendDevicePathNode(DevicePath::Of(handle), {DeviceNodeKind::Sata, BytesOf(node)});
  found.path = ChipsetSataPath(port);

  Disk& disk = Buses().disks.emplace_back(std::move(found));
  disk.record.path = disk.path.get();
  const EFI_DEVICE_PATH_PROTOCOL* rest = emulator_path.get();
  Boot().LocateDevicePath(&EFI_DEVICE_PATH_PROTOCOL::kGuid, &rest, &handle);
  disk.record.handle = handle;
  return &disk.record;
}

}  // namespace

EFI_STATUS StartStorageBus() {
  for (EFI_HANDLE handle : HandlesWith<Controller>()) {
    Controller& controller = *ProtocolOn<Controller>(handle);
    STORAGE_BUS_PROTOCOL& bus = Buses().buses.emplace_back();
    bus.ExecuteDataCommand = ExecuteDataCommand;
    bus.ExecuteNonDataCommand = ExecuteNonDataCommand;

    StorageDevice* last = nullptr;
    uint16_t port = Controller::kNoPort;
    while (!IsError(controller.GetNextPort(&controller, &port))) {
      const auto disk = AddDisk(handle, controller, port);
      if (!disk) continue;
      if (last == nullptr) {
        bus.devices = *disk;
      } else {
        last->next = *disk;
      }
      last = *disk;
    }
    TRY(Publish(&bus, handle));
  }
  return EFI_SUCCESS;
}

}  // namespace board
