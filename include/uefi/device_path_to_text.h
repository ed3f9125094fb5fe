#pragma once

#include "uefi/types.h"

struct EFI_DEVICE_PATH_PROTOCOL;

// Both operations return pool memory that the caller frees, or null.
struct EFI_DEVICE_PATH_TO_TEXT_PROTOCOL {
  static constexpr Guid kGuid{"8B843E20-8132-4852-90CC-551A4E4A7F1C"};

  char16_t*(EFIAPI* ConvertDeviceNodeToText)(const EFI_DEVICE_PATH_PROTOCOL* node,
                                             bool display_only, bool allow_shortcuts);
  char16_t*(EFIAPI* ConvertDevicePathToText)(const EFI_DEVICE_PATH_PROTOCOL* path,
                                             bool display_only, bool allow_shortcuts);
};
