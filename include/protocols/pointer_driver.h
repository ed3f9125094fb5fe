#pragma once

#include "uefi/types.h"

enum class PointerButtonState : uint32_t {
  None = 0,
  RightDown = 1,
  ThirdDown = 4,
  LeftDown = 6,
  WheelUp = 7,
  WheelDown = 10,
};

// The platform's pointer driver. The members that setup does not call are left untyped.
struct POINTER_DRIVER_PROTOCOL {
  static constexpr Guid kGuid{"C7A7030C-C3D8-45EE-BED9-5D9E76762953"};
  using Self = POINTER_DRIVER_PROTOCOL;

  // The arguments of SetMode and SetSpeed that setup runs with.
  static constexpr uint32_t kGraphicsMode = 3;
  static constexpr uint32_t kSetupSpeed = 2;

  void* Unused0;
  // Brings the position and the button state up to date.
  EFI_STATUS(EFIAPI* Update)(Self* self);
  EFI_STATUS(EFIAPI* SetClip)(Self* self, int32_t left, int32_t top, int32_t width, int32_t height);
  EFI_STATUS(EFIAPI* Start)(Self* self);
  EFI_STATUS(EFIAPI* Stop)(Self* self);
  void* Unused5;
  // The absolute position in screen pixels.
  EFI_STATUS(EFIAPI* GetPosition)(Self* self, int32_t* x, int32_t* y, int32_t* z);
  void* Unused7;
  EFI_STATUS(EFIAPI* SetMode)(Self* self, uint32_t mode);
  // A wheel state returns to None between two notches.
  EFI_STATUS(EFIAPI* GetButtonState)(Self* self, PointerButtonState* state);
  void* Unused10[2];
  EFI_STATUS(EFIAPI* Release)(Self* self);
  void* Unused13[3];
  EFI_STATUS(EFIAPI* SetSpeed)(Self* self, uint32_t speed);
  void* Unused17[2];
  // True while the user is working the pointer, which holds timed refreshes back.
  bool(EFIAPI* IsBusy)(Self* self);
  // Called once in each pass of the main loop.
  EFI_STATUS(EFIAPI* Service)(Self* self);
};
static_assert(offsetof(POINTER_DRIVER_PROTOCOL, Service) == 20 * sizeof(void*));
