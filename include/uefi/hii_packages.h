#pragma once

#include "uefi/types.h"

// A package list is this header, then packages, the last of them of type EFI_HII_PACKAGE_END.
struct [[gnu::packed]] EFI_HII_PACKAGE_LIST_HEADER {
  Guid PackageListGuid;
  uint32_t PackageLength;  // Of the whole list, header included.
};
static_assert(sizeof(EFI_HII_PACKAGE_LIST_HEADER) == 20);

struct [[gnu::packed]] EFI_HII_PACKAGE_HEADER {
  uint32_t Length : 24;  // Header included.
  uint32_t Type : 8;
};
static_assert(sizeof(EFI_HII_PACKAGE_HEADER) == 4);

inline constexpr uint8_t EFI_HII_PACKAGE_TYPE_ALL = 0x00;
inline constexpr uint8_t EFI_HII_PACKAGE_TYPE_GUID = 0x01;
inline constexpr uint8_t EFI_HII_PACKAGE_FORMS = 0x02;
inline constexpr uint8_t EFI_HII_PACKAGE_STRINGS = 0x04;
inline constexpr uint8_t EFI_HII_PACKAGE_FONTS = 0x05;
inline constexpr uint8_t EFI_HII_PACKAGE_IMAGES = 0x06;
inline constexpr uint8_t EFI_HII_PACKAGE_SIMPLE_FONTS = 0x07;
inline constexpr uint8_t EFI_HII_PACKAGE_DEVICE_PATH = 0x08;
inline constexpr uint8_t EFI_HII_PACKAGE_KEYBOARD_LAYOUT = 0x09;
inline constexpr uint8_t EFI_HII_PACKAGE_ANIMATIONS = 0x0A;
inline constexpr uint8_t EFI_HII_PACKAGE_END = 0xDF;

// Found on the handle of an image that has an HII resource. The interface is the list itself.
struct [[gnu::packed]] EFI_HII_PACKAGE_LIST_PROTOCOL : EFI_HII_PACKAGE_LIST_HEADER {
  static constexpr Guid kGuid{"6A1EE763-D47A-43B4-AABE-EF1DE2AB56FC"};
};

// The strings of one language. String blocks begin `StringInfoOffset` bytes into the package.
struct [[gnu::packed]] EFI_HII_STRING_PACKAGE_HDR {
  EFI_HII_PACKAGE_HEADER Header;
  uint32_t HdrSize;
  uint32_t StringInfoOffset;
  char16_t LanguageWindow[16];
  EFI_STRING_ID LanguageName;
  char Language[1];  // NUL-terminated; runs on to HdrSize.
};
static_assert(sizeof(EFI_HII_STRING_PACKAGE_HDR) == 47);

// The first byte of a string block.
inline constexpr uint8_t EFI_HII_SIBT_END = 0x00;
inline constexpr uint8_t EFI_HII_SIBT_STRING_SCSU = 0x10;
inline constexpr uint8_t EFI_HII_SIBT_STRING_SCSU_FONT = 0x11;
inline constexpr uint8_t EFI_HII_SIBT_STRINGS_SCSU = 0x12;
inline constexpr uint8_t EFI_HII_SIBT_STRINGS_SCSU_FONT = 0x13;
inline constexpr uint8_t EFI_HII_SIBT_STRING_UCS2 = 0x14;
inline constexpr uint8_t EFI_HII_SIBT_STRING_UCS2_FONT = 0x15;
inline constexpr uint8_t EFI_HII_SIBT_STRINGS_UCS2 = 0x16;
inline constexpr uint8_t EFI_HII_SIBT_STRINGS_UCS2_FONT = 0x17;
inline constexpr uint8_t EFI_HII_SIBT_DUPLICATE = 0x20;
inline constexpr uint8_t EFI_HII_SIBT_SKIP2 = 0x21;
inline constexpr uint8_t EFI_HII_SIBT_SKIP1 = 0x22;
inline constexpr uint8_t EFI_HII_SIBT_EXT1 = 0x30;
inline constexpr uint8_t EFI_HII_SIBT_EXT2 = 0x31;
inline constexpr uint8_t EFI_HII_SIBT_EXT4 = 0x32;
inline constexpr uint8_t EFI_HII_SIBT_FONT = 0x40;

// Markers inside a string that select the width of the glyphs after them.
inline constexpr char16_t NARROW_CHAR = 0xFFF0;
inline constexpr char16_t WIDE_CHAR = 0xFFF1;
inline constexpr char16_t NON_BREAKING_CHAR = 0xFFF2;

inline constexpr size_t EFI_GLYPH_WIDTH = 8;
inline constexpr size_t EFI_GLYPH_HEIGHT = 19;
inline constexpr uint8_t EFI_GLYPH_NON_SPACING = 0x01;
inline constexpr uint8_t EFI_GLYPH_WIDE = 0x02;

// One byte a row, leftmost pixel in the top bit.
struct [[gnu::packed]] EFI_NARROW_GLYPH {
  char16_t UnicodeWeight;
  uint8_t Attributes;
  uint8_t GlyphCol1[EFI_GLYPH_HEIGHT];
};
static_assert(sizeof(EFI_NARROW_GLYPH) == 22);

struct [[gnu::packed]] EFI_WIDE_GLYPH {
  char16_t UnicodeWeight;
  uint8_t Attributes;
  uint8_t GlyphCol1[EFI_GLYPH_HEIGHT];
  uint8_t GlyphCol2[EFI_GLYPH_HEIGHT];
  uint8_t Pad[3];
};
static_assert(sizeof(EFI_WIDE_GLYPH) == 44);

// Followed by the narrow glyphs, then the wide ones.
struct [[gnu::packed]] EFI_HII_SIMPLE_FONT_PACKAGE_HDR {
  EFI_HII_PACKAGE_HEADER Header;
  uint16_t NumberOfNarrowGlyphs;
  uint16_t NumberOfWideGlyphs;
};
static_assert(sizeof(EFI_HII_SIMPLE_FONT_PACKAGE_HDR) == 8);
