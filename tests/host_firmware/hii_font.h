#pragma once

#include <array>
#include <optional>
#include <unordered_map>

#include "tests/host_firmware/calls.h"
#include "uefi/hii_font.h"
#include "uefi/hii_packages.h"

namespace host {

class Firmware;

// EFI_HII_FONT_PROTOCOL. Glyphs come from the simple-font packages in the database. Behind those is
// a built-in font whose glyphs are mere patterns, 16 pixels wide for CJK and 8 for all else.
class HiiFont {
 public:
  explicit HiiFont(Firmware& firmware);

  // Cuts the built-in font down to Latin-1 and line drawing, which is all real firmware brings.
  void LimitToLatin() { latin_only_ = true; }
  // In pixels; 0 for a character without a glyph.
  size_t WidthOf(char16_t character);

 private:
  struct Glyph {
    size_t width;
    std::array<uint16_t, EFI_GLYPH_HEIGHT> rows;  // Leftmost pixel in the top bit.
  };

  EFI_STATUS StringToImage(EFI_HII_OUT_FLAGS flags, const char16_t* text,
                           const EFI_FONT_DISPLAY_INFO* font, EFI_IMAGE_OUTPUT** image, size_t x,
                           size_t y, EFI_HII_ROW_INFO** rows, size_t* row_count, size_t* columns);
  EFI_STATUS GetGlyph(char16_t character, const EFI_FONT_DISPLAY_INFO* font,
                      EFI_IMAGE_OUTPUT** image, size_t* baseline);

  std::optional<Glyph> Find(char16_t character);
  void IndexRegisteredGlyphs();
  EFI_IMAGE_OUTPUT* NewImage(size_t width, size_t height);
  static void Draw(const Glyph& glyph, const EFI_FONT_DISPLAY_INFO* font, bool transparent,
                   EFI_IMAGE_OUTPUT& image, size_t x, size_t y);

  Firmware& firmware_;
  Interface<EFI_HII_FONT_PROTOCOL, HiiFont> protocol_{this};
  bool latin_only_ = false;
  std::unordered_map<char16_t, Glyph> registered_;
  size_t indexed_bytes_ = 0;
};

}  // namespace host
