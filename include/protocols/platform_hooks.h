#pragma once

#include <cstddef>
#include <cstdint>

#include "base/guid.h"
#include "uefi/types.h"

// Calls that the setup driver makes into the platform at fixed points of POST, setup and boot.

// Another installation's loader that the platform wants started ahead of the chosen one.
struct AlternateLoader {
  uint8_t enabled;
  char16_t folder[100];  // Below \EFI.
};
static_assert(sizeof(AlternateLoader) == 202);

struct PLATFORM_SETUP_HOOK_PROTOCOL {
  static constexpr Guid kGuid{"473A2909-ED0E-4A61-8792-DC3383C8C01A"};

  void* reserved;
  EFI_STATUS(EFIAPI* OnSetupEntry)();
  bool(EFIAPI* IsAlternateLoaderDue)();
  EFI_STATUS(EFIAPI* GetAlternateLoader)(AlternateLoader* loader);
};

struct PLATFORM_POST_KEY_PROTOCOL {
  static constexpr Guid kGuid{"C7D5F90C-142D-4378-9CEA-50999C883913"};

  void* reserved;
  // Runs after each reading of the POST keys, at up to TPL_CALLBACK.
  EFI_STATUS(EFIAPI* Poll)(PLATFORM_POST_KEY_PROTOCOL* self, size_t flags);
};

struct PLATFORM_BOOT_HOOK_PROTOCOL {
  static constexpr Guid kGuid{"A33319B5-8EE1-45E0-8C9F-809F5B0902CC"};

  void(EFIAPI* BeforeBoot)();
  void(EFIAPI* AfterBoot)();
};
