#pragma once

#include "uefi/types.h"

struct EFI_DEVICE_PATH_PROTOCOL;

// The platform's policy on which images may run. LoadImage asks it about each one.
struct EFI_SECURITY2_ARCH_PROTOCOL {
  static constexpr Guid kGuid{"94AB2F58-1438-4EF1-9152-18941A3A0E68"};

  // Without an image, the question is whether the device at the path may be connected.
  EFI_STATUS(EFIAPI* FileAuthentication)
  (const EFI_SECURITY2_ARCH_PROTOCOL* self, const EFI_DEVICE_PATH_PROTOCOL* path, const void* image,
   size_t size, bool boot_policy);
};
