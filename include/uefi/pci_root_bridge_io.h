#pragma once

#include "uefi/pci_io.h"

// The buses below one root bridge. Operations that nothing here calls are left untyped.
struct EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL {
  static constexpr Guid kGuid{"2F707EBB-4A1A-11D4-9A38-0090273FC14D"};
  using Self = EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL;
  using Transfer = EFI_STATUS(EFIAPI*)(Self* self, EFI_PCI_IO_PROTOCOL_WIDTH width,
                                       uint64_t address, size_t count, void* buffer);

  struct Access {
    Transfer Read;
    Transfer Write;
  };

  EFI_HANDLE ParentHandle;
  void* PollMem;
  void* PollIo;
  Access Mem;
  Access Io;
  // An address is the bytes bus, device, function and register, from the highest down.
  Access Pci;
  void* CopyMem;
  void* Map;
  void* Unmap;
  void* AllocateBuffer;
  void* FreeBuffer;
  void* Flush;
  void* GetAttributes;
  void* SetAttributes;
  void* Configuration;
  uint32_t SegmentNumber;
};
static_assert(sizeof(EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL) == 152);
