#pragma once

#include <cstddef>
#include <cstdint>

#include "base/guid.h"
#include "uefi/types.h"

// Lets other drivers take part in POST while they hold the processor for a long time.
struct POST_CONTROL_PROTOCOL {
  static constexpr Guid kGuid{"42544F90-B0C2-42F2-884D-2769AE6599C5"};

  // Reads the POST keys. EFI_NOT_READY while the user has asked for nothing.
  EFI_STATUS(EFIAPI* PollPostKeys)(uint8_t* setup_requested, uint32_t* boot_flow_code);
  // Ends the periodic reading of the POST keys.
  void(EFIAPI* StopPostTimer)();
  // Freezes the security state of every drive, as is done before each launch.
  void(EFIAPI* FreezeDrives)();
};
