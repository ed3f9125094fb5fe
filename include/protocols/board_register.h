#pragma once

#include <cstddef>
#include <cstdint>

#include "base/guid.h"
#include "uefi/types.h"

// The registers of the board's embedded controller.
struct BOARD_REGISTER_PROTOCOL {
  static constexpr Guid kGuid{"9851740C-22E0-440D-9090-EF2D71C251C9"};
  // Bits 0 to 3 tell the kind of memory controller; bit 7 is a flag.
  static constexpr uint16_t kStatusRegister = 0x83B0;

  void* reserved;
  EFI_STATUS(EFIAPI* Read)(BOARD_REGISTER_PROTOCOL* self, uint16_t address, uint8_t* value);
};
