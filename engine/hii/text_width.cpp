#include "engine/hii/text_width.h"

#include "base/owners.h"
#include "base/resident.h"
#include "engine/hii/protocols.h"
#include "uefi/hii_font.h"
#include "uefi/hii_packages.h"

namespace engine {
namespace {

constexpr size_t kCharacterCount = 0x10000;

struct GlyphWidths {
  Bytes pixels;  // By character; 0 until it has been asked for.
};

uint8_t AskFontForWidth(char16_t character) {
  const auto hii = LocateHiiProtocols();
  EFI_IMAGE_OUTPUT* glyph = nullptr;
  if (!hii || IsError(hii->font->GetGlyph(hii->font, character, nullptr, &glyph, nullptr)) ||
      glyph == nullptr) {
    return 0;
  }
  const PoolPtr<EFI_IMAGE_OUTPUT> image(glyph);
  const PoolPtr<EFI_GRAPHICS_OUTPUT_BLT_PIXEL> bitmap(image->Image.Bitmap);
  return static_cast<uint8_t>(image->Width);
}

uint8_t GlyphWidth(char16_t character) {
  Bytes& pixels = Resident<GlyphWidths>().pixels;
  pixels.resize(kCharacterCount);
  uint8_t& width = pixels[character];
  if (width == 0) width = AskFontForWidth(character);
  if (width == 0) width = character == u' ' ? EFI_GLYPH_WIDTH : GlyphWidth(u' ');
  return width;
}

}  // namespace

size_t MeasureText(std::u16string_view text) {
  size_t pixels = 0;
  for (const char16_t character : text) pixels += GlyphWidth(character);
  return pixels / EFI_GLYPH_WIDTH * kTextUnitsPerColumn;
}

void ForgetGlyphWidths() { Resident<GlyphWidths>().pixels = Bytes(); }

}  // namespace engine
