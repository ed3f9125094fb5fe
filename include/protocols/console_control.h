#pragma once

#include "uefi/types.h"

enum class ConsoleMode : uint32_t { Text, Graphics };

// Decides whether text output reaches the screen, or the screen is left to graphics.
struct CONSOLE_CONTROL_PROTOCOL {
  static constexpr Guid kGuid{"F42F7782-012E-4C12-9956-49F94304F721"};
  using Self = CONSOLE_CONTROL_PROTOCOL;

  EFI_STATUS(EFIAPI* GetMode)
  (Self* self, ConsoleMode* mode, bool* graphics_exists, bool* std_in_locked);
  EFI_STATUS(EFIAPI* SetMode)(Self* self, ConsoleMode mode);
  // Withholds keys until the password is typed.
  EFI_STATUS(EFIAPI* LockStdIn)(Self* self, const char16_t* password);
};
