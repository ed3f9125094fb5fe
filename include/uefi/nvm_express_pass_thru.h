#pragma once

#include "uefi/types.h"

struct EFI_NVM_EXPRESS_COMMAND {
  static constexpr uint8_t kCdw10Valid = 0x04;

  uint32_t Cdw0;  // The opcode in the low byte.
  uint8_t Flags;
  uint32_t Nsid;
  uint32_t Cdw2;
  uint32_t Cdw3;
  uint32_t Cdw10;
  uint32_t Cdw11;
  uint32_t Cdw12;
  uint32_t Cdw13;
  uint32_t Cdw14;
  uint32_t Cdw15;
};
static_assert(sizeof(EFI_NVM_EXPRESS_COMMAND) == 44);

struct EFI_NVM_EXPRESS_COMPLETION {
  uint32_t DW[4];
};

struct EFI_NVM_EXPRESS_PASS_THRU_COMMAND_PACKET {
  static constexpr uint8_t kAdminQueue = 0;

  uint64_t CommandTimeout;  // In units of 100 ns.
  void* TransferBuffer;
  uint32_t TransferLength;
  void* MetadataBuffer;
  uint32_t MetadataLength;
  uint8_t QueueType;
  EFI_NVM_EXPRESS_COMMAND* NvmeCmd;
  EFI_NVM_EXPRESS_COMPLETION* NvmeCompletion;
};
static_assert(sizeof(EFI_NVM_EXPRESS_PASS_THRU_COMMAND_PACKET) == 56);

struct EFI_NVM_EXPRESS_PASS_THRU_PROTOCOL {
  static constexpr Guid kGuid{"52C78312-8EDC-4233-98F2-1A1AA5E388A5"};
  // Where a walk of the namespaces starts.
  static constexpr uint32_t kNoNamespace = 0xFFFFFFFF;
  using Self = EFI_NVM_EXPRESS_PASS_THRU_PROTOCOL;

  void* Mode;
  EFI_STATUS(EFIAPI* PassThru)
  (Self* self, uint32_t namespace_id, EFI_NVM_EXPRESS_PASS_THRU_COMMAND_PACKET* packet,
   EFI_EVENT event);
  // EFI_NOT_FOUND behind the last one.
  EFI_STATUS(EFIAPI* GetNextNamespace)(Self* self, uint32_t* namespace_id);
  void* BuildDevicePath;
  void* GetNamespace;
};
