#pragma once

#include "protocols/pointer_driver.h"
#include "uefi/graphics_output.h"
#include "uefi/types.h"

enum class KeyboardLayout : uint32_t { None = 0, Digits = 1, Full = 3 };

// The platform's on-screen keyboard, which is optional. It draws on the graphics output and reads
// the pointer that it is given, and delivers its keys as a keyboard does. The members that setup
// does not call are left untyped.
struct ON_SCREEN_KEYBOARD_PROTOCOL {
  static constexpr Guid kGuid{"96FD60F3-0BC8-4A11-84F1-2EB1CB5BA5A3"};
  using Self = ON_SCREEN_KEYBOARD_PROTOCOL;

  // The only coordinates that setup uses: the top left corner in screen pixels.
  static constexpr uint32_t kScreenPixels = 0;

  EFI_STATUS(EFIAPI* Start)(Self* self);
  void* Unused1[2];
  EFI_STATUS(EFIAPI* Show)(Self* self);
  EFI_STATUS(EFIAPI* Hide)(Self* self);
  void* Unused5[2];
  EFI_STATUS(EFIAPI* SetLayout)(Self* self, KeyboardLayout layout);
  EFI_STATUS(EFIAPI* GetSize)(Self* self, uint32_t* width, uint32_t* height);
  // Note that y comes before x.
  EFI_STATUS(EFIAPI* SetPosition)(Self* self, uint32_t coordinates, int32_t y, int32_t x);
  EFI_STATUS(EFIAPI* GetPosition)(Self* self, uint32_t coordinates, int32_t* y, int32_t* x);
  // Null takes the pointer away.
  EFI_STATUS(EFIAPI* SetPointer)(Self* self, POINTER_DRIVER_PROTOCOL* pointer);
  uint8_t IsShown;
  EFI_STATUS(EFIAPI* Release)(Self* self);
  EFI_STATUS(EFIAPI* SetGraphicsOutput)(Self* self, EFI_GRAPHICS_OUTPUT_PROTOCOL* output, bool use);
  void* Unused15;
  // Renders the whole keyboard into `*pixels`, or points that at a picture of its own.
  EFI_STATUS(EFIAPI* Draw)(Self* self, EFI_GRAPHICS_OUTPUT_BLT_PIXEL** pixels);
};
static_assert(offsetof(ON_SCREEN_KEYBOARD_PROTOCOL, Show) == 24);
static_assert(offsetof(ON_SCREEN_KEYBOARD_PROTOCOL, SetLayout) == 56);
static_assert(offsetof(ON_SCREEN_KEYBOARD_PROTOCOL, IsShown) == 96);
static_assert(offsetof(ON_SCREEN_KEYBOARD_PROTOCOL, Draw) == 128);
