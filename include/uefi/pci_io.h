#pragma once

#include "uefi/types.h"

enum EFI_PCI_IO_PROTOCOL_WIDTH : uint32_t {
  EfiPciIoWidthUint8,
  EfiPciIoWidthUint16,
  EfiPciIoWidthUint32,
  EfiPciIoWidthUint64,
};

// One PCI function. Operations that nothing here calls are left untyped.
struct EFI_PCI_IO_PROTOCOL {
  static constexpr Guid kGuid{"4CF5B200-68B8-4CA5-9EEC-B23E3F50029A"};
  using Self = EFI_PCI_IO_PROTOCOL;

  struct BarAccess {
    EFI_STATUS(EFIAPI* Read)
    (Self* self, EFI_PCI_IO_PROTOCOL_WIDTH width, uint8_t bar, uint64_t offset, size_t count,
     void* buffer);
    EFI_STATUS(EFIAPI* Write)
    (Self* self, EFI_PCI_IO_PROTOCOL_WIDTH width, uint8_t bar, uint64_t offset, size_t count,
     const void* buffer);
  };
  struct ConfigAccess {
    EFI_STATUS(EFIAPI* Read)
    (Self* self, EFI_PCI_IO_PROTOCOL_WIDTH width, uint32_t offset, size_t count, void* buffer);
    EFI_STATUS(EFIAPI* Write)
    (Self* self, EFI_PCI_IO_PROTOCOL_WIDTH width, uint32_t offset, size_t count,
     const void* buffer);
  };

  void* PollMem;
  void* PollIo;
  BarAccess Mem;
  BarAccess Io;
  ConfigAccess Pci;
  void* CopyMem;
  void* Map;
  void* Unmap;
  void* AllocateBuffer;
  void* FreeBuffer;
  void* Flush;
  EFI_STATUS(EFIAPI* GetLocation)
  (Self* self, size_t* segment, size_t* bus, size_t* device, size_t* function);
  void* Attributes;
  void* GetBarAttributes;
  void* SetBarAttributes;
  uint64_t RomSize;
  void* RomImage;
};
static_assert(sizeof(EFI_PCI_IO_PROTOCOL) == 160);
