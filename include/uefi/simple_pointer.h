#pragma once

#include "uefi/types.h"

struct EFI_SIMPLE_POINTER_STATE {
  int32_t RelativeMovementX;
  int32_t RelativeMovementY;
  int32_t RelativeMovementZ;
  bool LeftButton;
  bool RightButton;
};

// Resolutions are in counts a millimetre; 0 means that the axis is absent.
struct EFI_SIMPLE_POINTER_MODE {
  uint64_t ResolutionX;
  uint64_t ResolutionY;
  uint64_t ResolutionZ;
  bool LeftButton;
  bool RightButton;
};

struct EFI_SIMPLE_POINTER_PROTOCOL {
  static constexpr Guid kGuid{"31878C87-0B75-11D5-9A4F-0090273FC14D"};
  using Self = EFI_SIMPLE_POINTER_PROTOCOL;

  EFI_STATUS(EFIAPI* Reset)(Self* self, bool extended_verification);
  // EFI_NOT_READY when nothing has changed since the last call.
  EFI_STATUS(EFIAPI* GetState)(Self* self, EFI_SIMPLE_POINTER_STATE* state);
  EFI_EVENT WaitForInput;
  EFI_SIMPLE_POINTER_MODE* Mode;
};
