#pragma once

// The reference board's own protocols. The setup driver knows nothing of them.

#include "uefi/types.h"

// The board's boot manager. The loader calls it once all drivers of the volume have started.
struct BOARD_BOOT_MANAGER_PROTOCOL {
  static constexpr Guid kGuid{"C15A7E38-0B94-4D27-86F1-3A6D92E4B7C0"};

  // Returns only when there is no setup driver to hand over to.
  EFI_STATUS(EFIAPI* Run)();
};

// Work that an add-on driver wants done during POST, as an option ROM would: the boot manager runs
// it at TPL_APPLICATION, with devices connected and the POST screen up, before the boot flow.
struct BOARD_POST_TASK_PROTOCOL {
  static constexpr Guid kGuid{"5E82D0A7-46C3-4B19-9F58-C7B1043E6A2D"};

  void(EFIAPI* Run)(BOARD_POST_TASK_PROTOCOL* self);
};
