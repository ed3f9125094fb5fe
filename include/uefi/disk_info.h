#pragma once

#include "uefi/types.h"

// What a drive says about itself. `Interface` tells which operations apply and how to read them.
struct EFI_DISK_INFO_PROTOCOL {
  static constexpr Guid kGuid{"D432A67F-14DC-484B-B3BB-3F0291849327"};
  static constexpr Guid kIdeInterface{"5E948FE3-26D3-42B5-AF17-610287188DEC"};
  static constexpr Guid kScsiInterface{"08F74BAA-EA36-41D9-9521-21A70F8780BC"};
  static constexpr Guid kUsbInterface{"CB871572-C11A-47B5-B492-675EAFA77727"};
  static constexpr Guid kAhciInterface{"9E498932-4ABC-45AF-A34D-0247787BE7C6"};
  static constexpr Guid kNvmeInterface{"3AB14680-5D3F-4A4D-BCDC-CC380018C7F7"};
  using Self = EFI_DISK_INFO_PROTOCOL;

  Guid Interface;
  EFI_STATUS(EFIAPI* Inquiry)(Self* self, void* data, uint32_t* size);
  EFI_STATUS(EFIAPI* Identify)(Self* self, void* data, uint32_t* size);
  EFI_STATUS(EFIAPI* SenseData)(Self* self, void* data, uint32_t* size, uint8_t* count);
  // Channel and device on IDE; port and port-multiplier port on AHCI.
  EFI_STATUS(EFIAPI* WhichIde)(Self* self, uint32_t* channel, uint32_t* device);
};
