#pragma once

#include "uefi/types.h"

// An attribute is a foreground colour in bits 0-3 and a background colour in bits 4-6.
inline constexpr uint8_t EFI_BLACK = 0x00;
inline constexpr uint8_t EFI_BLUE = 0x01;
inline constexpr uint8_t EFI_GREEN = 0x02;
inline constexpr uint8_t EFI_CYAN = 0x03;
inline constexpr uint8_t EFI_RED = 0x04;
inline constexpr uint8_t EFI_MAGENTA = 0x05;
inline constexpr uint8_t EFI_BROWN = 0x06;
inline constexpr uint8_t EFI_LIGHTGRAY = 0x07;
inline constexpr uint8_t EFI_DARKGRAY = 0x08;
inline constexpr uint8_t EFI_LIGHTBLUE = 0x09;
inline constexpr uint8_t EFI_LIGHTGREEN = 0x0A;
inline constexpr uint8_t EFI_LIGHTCYAN = 0x0B;
inline constexpr uint8_t EFI_LIGHTRED = 0x0C;
inline constexpr uint8_t EFI_LIGHTMAGENTA = 0x0D;
inline constexpr uint8_t EFI_YELLOW = 0x0E;
inline constexpr uint8_t EFI_WHITE = 0x0F;
inline constexpr uint8_t EFI_BRIGHT = 0x08;
inline constexpr uint8_t EFI_BACKGROUND_BLACK = 0x00;
inline constexpr uint8_t EFI_BACKGROUND_BLUE = 0x10;
inline constexpr uint8_t EFI_BACKGROUND_GREEN = 0x20;
inline constexpr uint8_t EFI_BACKGROUND_CYAN = 0x30;
inline constexpr uint8_t EFI_BACKGROUND_RED = 0x40;
inline constexpr uint8_t EFI_BACKGROUND_MAGENTA = 0x50;
inline constexpr uint8_t EFI_BACKGROUND_BROWN = 0x60;
inline constexpr uint8_t EFI_BACKGROUND_LIGHTGRAY = 0x70;
inline constexpr uint8_t EFI_WIDE_ATTRIBUTE = 0x80;

inline constexpr char16_t BOXDRAW_HORIZONTAL = 0x2500;
inline constexpr char16_t BOXDRAW_VERTICAL = 0x2502;
inline constexpr char16_t BOXDRAW_DOWN_RIGHT = 0x250C;
inline constexpr char16_t BOXDRAW_DOWN_LEFT = 0x2510;
inline constexpr char16_t BOXDRAW_UP_RIGHT = 0x2514;
inline constexpr char16_t BOXDRAW_UP_LEFT = 0x2518;
inline constexpr char16_t BOXDRAW_VERTICAL_RIGHT = 0x251C;
inline constexpr char16_t BOXDRAW_VERTICAL_LEFT = 0x2524;
inline constexpr char16_t BOXDRAW_DOWN_HORIZONTAL = 0x252C;
inline constexpr char16_t BOXDRAW_UP_HORIZONTAL = 0x2534;
inline constexpr char16_t BOXDRAW_VERTICAL_HORIZONTAL = 0x253C;
inline constexpr char16_t BLOCKELEMENT_FULL_BLOCK = 0x2588;
inline constexpr char16_t BLOCKELEMENT_LIGHT_SHADE = 0x2591;
inline constexpr char16_t GEOMETRICSHAPE_UP_TRIANGLE = 0x25B2;
inline constexpr char16_t GEOMETRICSHAPE_RIGHT_TRIANGLE = 0x25BA;
inline constexpr char16_t GEOMETRICSHAPE_DOWN_TRIANGLE = 0x25BC;
inline constexpr char16_t GEOMETRICSHAPE_LEFT_TRIANGLE = 0x25C4;
inline constexpr char16_t ARROW_LEFT = 0x2190;
inline constexpr char16_t ARROW_UP = 0x2191;
inline constexpr char16_t ARROW_RIGHT = 0x2192;
inline constexpr char16_t ARROW_DOWN = 0x2193;

struct EFI_SIMPLE_TEXT_OUTPUT_MODE {
  int32_t MaxMode;
  int32_t Mode;
  int32_t Attribute;
  int32_t CursorColumn;
  int32_t CursorRow;
  bool CursorVisible;
};

struct EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL {
  static constexpr Guid kGuid{"387477C2-69C7-11D2-8E39-00A0C969723B"};
  using Self = EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL;

  EFI_STATUS(EFIAPI* Reset)(Self* self, bool extended_verification);
  EFI_STATUS(EFIAPI* OutputString)(Self* self, const char16_t* text);
  EFI_STATUS(EFIAPI* TestString)(Self* self, const char16_t* text);
  // A mode below MaxMode may still be EFI_UNSUPPORTED.
  EFI_STATUS(EFIAPI* QueryMode)(Self* self, size_t mode, size_t* columns, size_t* rows);
  EFI_STATUS(EFIAPI* SetMode)(Self* self, size_t mode);
  EFI_STATUS(EFIAPI* SetAttribute)(Self* self, size_t attribute);
  EFI_STATUS(EFIAPI* ClearScreen)(Self* self);
  EFI_STATUS(EFIAPI* SetCursorPosition)(Self* self, size_t column, size_t row);
  EFI_STATUS(EFIAPI* EnableCursor)(Self* self, bool visible);
  EFI_SIMPLE_TEXT_OUTPUT_MODE* Mode;
};
