#pragma once

#include "base/guid.h"
#include "uefi/types.h"

struct EFI_ATA_COMMAND_BLOCK {
  uint8_t Reserved1[2];
  uint8_t AtaCommand;
  uint8_t AtaFeatures;
  uint8_t AtaLba[3];
  uint8_t AtaDeviceHead;
  uint8_t AtaLbaExp[3];
  uint8_t AtaFeaturesExp;
  uint16_t AtaSectorCount;
  uint8_t Reserved2[6];
};
static_assert(sizeof(EFI_ATA_COMMAND_BLOCK) == 20);

// Controllers want it aligned like the data buffers.
struct alignas(8) EFI_ATA_STATUS_BLOCK {
  uint8_t Reserved1[2];
  uint8_t AtaStatus;
  uint8_t AtaError;
  uint8_t Registers[16];
};

enum class AtaProtocol : uint8_t { NonData = 2, PioIn = 4, PioOut = 5 };

// The transfer lengths count bytes, and the device is told them in the sector count register.
inline constexpr uint8_t kAtaLengthInBytes = 0x80 | 0x20;

struct EFI_ATA_PASS_THRU_COMMAND_PACKET {
  EFI_ATA_STATUS_BLOCK* Asb;
  EFI_ATA_COMMAND_BLOCK* Acb;
  uint64_t Timeout;
  void* InDataBuffer;
  void* OutDataBuffer;
  uint32_t InTransferLength;
  uint32_t OutTransferLength;
  AtaProtocol Protocol;
  uint8_t Length;
};

struct EFI_ATA_PASS_THRU_PROTOCOL {
  static constexpr Guid kGuid{"1D3DE7F0-0807-424F-AA69-11A54E19A46F"};
  using Self = EFI_ATA_PASS_THRU_PROTOCOL;
  // Starts a walk over the ports; as a multiplier port, the device that is attached directly.
  static constexpr uint16_t kNoPort = 0xFFFF;

  void* Mode;
  EFI_STATUS(EFIAPI* PassThru)
  (Self* self, uint16_t port, uint16_t multiplier_port, EFI_ATA_PASS_THRU_COMMAND_PACKET* packet,
   EFI_EVENT event);
  EFI_STATUS(EFIAPI* GetNextPort)(Self* self, uint16_t* port);
};
