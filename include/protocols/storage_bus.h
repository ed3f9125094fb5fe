#pragma once

#include <cstddef>
#include <cstdint>

#include "base/guid.h"
#include "uefi/types.h"

struct EFI_DEVICE_PATH_PROTOCOL;

struct [[gnu::packed]] StorageCommand {
  void* buffer = nullptr;
  uint32_t byte_count = 0;
  uint8_t features = 0;
  uint8_t features_high = 0;
  uint16_t sector_count = 0;
  uint8_t lba[6] = {};
  uint8_t device = 0;
  uint8_t command = 0;
  uint8_t reserved[25] = {};
};
static_assert(sizeof(StorageCommand) == 49 && offsetof(StorageCommand, command) == 23);

enum class StorageDeviceState : uint8_t { Absent = 0, Configured = 4 };
enum class StorageDeviceType : uint8_t { Ata = 0, Atapi = 1 };

struct [[gnu::packed]] StorageDevice {
  EFI_HANDLE handle;
  const EFI_DEVICE_PATH_PROTOCOL* path;
  uint8_t port;
  StorageDeviceState state;
  StorageDeviceType type;
  uint8_t reserved0[16];
  uint16_t identify[256];  // The answer to IDENTIFY DEVICE.
  uint8_t reserved1[373];
  StorageDevice* next;  // Null in the last one.
};
static_assert(offsetof(StorageDevice, identify) == 35 && offsetof(StorageDevice, next) == 920);

// The ATA devices behind one SATA controller; installed on the controller's handle.
struct STORAGE_BUS_PROTOCOL {
  static constexpr Guid kGuid{"B2FA4764-3B6E-43D3-91DF-87D15A3E5668"};

  void* reserved0[11];
  StorageDevice* devices;
  void* reserved1[9];
  EFI_STATUS(EFIAPI* ExecuteDataCommand)
  (StorageDevice* device, StorageCommand* command, bool write);
  EFI_STATUS(EFIAPI* ExecuteNonDataCommand)(StorageDevice* device, StorageCommand* command);
};
static_assert(offsetof(STORAGE_BUS_PROTOCOL, devices) == 88 &&
              offsetof(STORAGE_BUS_PROTOCOL, ExecuteNonDataCommand) == 176);
