#pragma once

#include "uefi/graphics_output.h"
#include "uefi/types.h"

using EFI_FONT_HANDLE = void*;

struct EFI_FONT_INFO {
  uint32_t FontStyle;
  uint16_t FontSize;
  char16_t FontName[1];
};

inline constexpr uint32_t EFI_FONT_INFO_SYS_FONT = 0x01;
inline constexpr uint32_t EFI_FONT_INFO_SYS_SIZE = 0x02;
inline constexpr uint32_t EFI_FONT_INFO_SYS_STYLE = 0x04;
inline constexpr uint32_t EFI_FONT_INFO_SYS_FORE_COLOR = 0x10;
inline constexpr uint32_t EFI_FONT_INFO_SYS_BACK_COLOR = 0x20;
inline constexpr uint32_t EFI_FONT_INFO_RESIZE = 0x1000;
inline constexpr uint32_t EFI_FONT_INFO_RESTYLE = 0x2000;
inline constexpr uint32_t EFI_FONT_INFO_ANY_FONT = 0x10000;
inline constexpr uint32_t EFI_FONT_INFO_ANY_SIZE = 0x20000;
inline constexpr uint32_t EFI_FONT_INFO_ANY_STYLE = 0x40000;

struct EFI_FONT_DISPLAY_INFO {
  EFI_GRAPHICS_OUTPUT_BLT_PIXEL ForegroundColor;
  EFI_GRAPHICS_OUTPUT_BLT_PIXEL BackgroundColor;
  uint32_t FontInfoMask;
  EFI_FONT_INFO FontInfo;
};

using EFI_HII_OUT_FLAGS = uint32_t;
inline constexpr EFI_HII_OUT_FLAGS EFI_HII_OUT_FLAG_CLIP = 0x01;
inline constexpr EFI_HII_OUT_FLAGS EFI_HII_OUT_FLAG_WRAP = 0x02;
inline constexpr EFI_HII_OUT_FLAGS EFI_HII_OUT_FLAG_CLIP_CLEAN_Y = 0x04;
inline constexpr EFI_HII_OUT_FLAGS EFI_HII_OUT_FLAG_CLIP_CLEAN_X = 0x08;
inline constexpr EFI_HII_OUT_FLAGS EFI_HII_OUT_FLAG_TRANSPARENT = 0x10;
inline constexpr EFI_HII_OUT_FLAGS EFI_HII_IGNORE_IF_NO_GLYPH = 0x20;
inline constexpr EFI_HII_OUT_FLAGS EFI_HII_IGNORE_LINE_BREAK = 0x40;
inline constexpr EFI_HII_OUT_FLAGS EFI_HII_DIRECT_TO_SCREEN = 0x80;

// When the firmware allocates one, the caller frees both the bitmap and the record.
struct EFI_IMAGE_OUTPUT {
  uint16_t Width;
  uint16_t Height;
  union {
    EFI_GRAPHICS_OUTPUT_BLT_PIXEL* Bitmap;
    EFI_GRAPHICS_OUTPUT_PROTOCOL* Screen;
  } Image;
};

struct EFI_HII_ROW_INFO {
  size_t StartIndex;
  size_t EndIndex;
  size_t LineHeight;
  size_t LineWidth;
  size_t BaselineOffset;
};

// Draws text with the glyphs of the HII database.
struct EFI_HII_FONT_PROTOCOL {
  static constexpr Guid kGuid{"E9CA4775-8657-47FC-97E7-7ED65A084324"};
  using Self = EFI_HII_FONT_PROTOCOL;

  EFI_STATUS(EFIAPI* StringToImage)
  (const Self* self, EFI_HII_OUT_FLAGS flags, const char16_t* text,
   const EFI_FONT_DISPLAY_INFO* font, EFI_IMAGE_OUTPUT** image, size_t x, size_t y,
   EFI_HII_ROW_INFO** rows, size_t* row_count, size_t* columns);
  EFI_STATUS(EFIAPI* StringIdToImage)
  (const Self* self, EFI_HII_OUT_FLAGS flags, EFI_HII_HANDLE handle, EFI_STRING_ID id,
   const char* language, const EFI_FONT_DISPLAY_INFO* font, EFI_IMAGE_OUTPUT** image, size_t x,
   size_t y, EFI_HII_ROW_INFO** rows, size_t* row_count, size_t* columns);
  // `*image` must be null on entry.
  EFI_STATUS(EFIAPI* GetGlyph)
  (const Self* self, char16_t character, const EFI_FONT_DISPLAY_INFO* font,
   EFI_IMAGE_OUTPUT** image, size_t* baseline);
  EFI_STATUS(EFIAPI* GetFontInfo)
  (const Self* self, EFI_FONT_HANDLE* handle, const EFI_FONT_DISPLAY_INFO* wanted,
   EFI_FONT_DISPLAY_INFO** found, const char16_t* text);
};
