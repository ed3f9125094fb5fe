#include "tests/host_firmware/hii_font.h"

#include <algorithm>
#include <vector>

#include "tests/host_firmware/buffers.h"
#include "tests/host_firmware/firmware.h"

namespace host {
namespace {

using Pixel = EFI_GRAPHICS_OUTPUT_BLT_PIXEL;

constexpr Pixel kSystemForeground{0x98, 0x98, 0x98, 0};
constexpr Pixel kSystemBackground{};
constexpr size_t kDefaultImageWidth = 800;
constexpr size_t kDefaultImageHeight = 600;
constexpr char16_t kReplacementCharacter = 0xFFFD;

bool IsBasic(char16_t c) {
  return c <= 0xFF || (c >= u'←' && c <= u'↓') || (c >= u'─' && c <= u'◄');
}
bool IsCjk(char16_t c) { return (c >= 0x2E80 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFF60); }

}  // namespace

HiiFont::HiiFont(Firmware& firmware) : firmware_(firmware) {
  protocol_.StringToImage = Operation<Call::StringToImage, &HiiFont::StringToImage>;
  protocol_.GetGlyph = Operation<Call::GetGlyph, &HiiFont::GetGlyph>;
  protocol_.StringIdToImage = Unsupported;
  protocol_.GetFontInfo = Unsupported;
  firmware.handles().Install(protocol_.get());
}

void HiiFont::IndexRegisteredGlyphs() {
  std::vector<ByteSpan> packages;
  size_t total = 0;
  for (const auto& list : firmware_.hii().lists()) {
    for (const Bytes& package : list.packages) {
      if (PackageType(package) != EFI_HII_PACKAGE_SIMPLE_FONTS) continue;
      packages.emplace_back(package);
      total += package.size();
    }
  }
  if (total == indexed_bytes_) return;
  indexed_bytes_ = total;
  registered_.clear();
  for (const ByteSpan package : packages) {
    const auto* header = reinterpret_cast<const EFI_HII_SIMPLE_FONT_PACKAGE_HDR*>(package.data());
    const auto* narrow = reinterpret_cast<const EFI_NARROW_GLYPH*>(header + 1);
    for (size_t i = 0; i < header->NumberOfNarrowGlyphs; ++i, ++narrow) {
      Glyph glyph{EFI_GLYPH_WIDTH, {}};
      for (size_t y = 0; y < EFI_GLYPH_HEIGHT; ++y)
        glyph.rows[y] = static_cast<uint16_t>(narrow->GlyphCol1[y] << 8);
      registered_.emplace(char16_t{narrow->UnicodeWeight}, glyph);
    }
    const auto* wide = reinterpret_cast<const EFI_WIDE_GLYPH*>(narrow);
    for (size_t i = 0; i < header->NumberOfWideGlyphs; ++i, ++wide) {
      Glyph glyph{2 * EFI_GLYPH_WIDTH, {}};
      for (size_t y = 0; y < EFI_GLYPH_HEIGHT; ++y)
        glyph.rows[y] = static_cast<uint16_t>(wide->GlyphCol1[y] << 8 | wide->GlyphCol2[y]);
      registered_.emplace(char16_t{wide->UnicodeWeight}, glyph);
    }
  }
}

std::optional<HiiFont::Glyph> HiiFont::Find(char16_t character) {
  IndexRegisteredGlyphs();
  if (const auto found = registered_.find(character); found != registered_.end())
    return found->second;
  if (character < u' ' || character >= NARROW_CHAR || (latin_only_ && !IsBasic(character)))
    return std::nullopt;
  Glyph glyph{IsCjk(character) ? 2 * EFI_GLYPH_WIDTH : EFI_GLYPH_WIDTH, {}};
  if (character == u' ') return glyph;
  // One bar for each bit of the code, so that no two characters look alike.
  for (size_t bit = 0; bit < 16; ++bit)
    glyph.rows[bit + 1] = (character >> bit & 1) != 0 ? 0x7E7E : 0x4002;
  return glyph;
}

size_t HiiFont::WidthOf(char16_t character) {
  const auto glyph = Find(character);
  return glyph ? glyph->width : 0;
}

EFI_IMAGE_OUTPUT* HiiFont::NewImage(size_t width, size_t height) {
  EFI_IMAGE_OUTPUT image{static_cast<uint16_t>(width), static_cast<uint16_t>(height), {}};
  image.Image.Bitmap = firmware_.pool().Duplicate<Pixel>(Bytes(width * height * sizeof(Pixel)));
  return firmware_.pool().Duplicate<EFI_IMAGE_OUTPUT>(BytesOf(image));
}

void HiiFont::Draw(const Glyph& glyph, const EFI_FONT_DISPLAY_INFO* font, bool transparent,
                   EFI_IMAGE_OUTPUT& image, size_t x, size_t y) {
  const bool own_foreground = font && (font->FontInfoMask & EFI_FONT_INFO_SYS_FORE_COLOR) == 0;
  const bool own_background = font && (font->FontInfoMask & EFI_FONT_INFO_SYS_BACK_COLOR) == 0;
  const Pixel foreground = own_foreground ? font->ForegroundColor : kSystemForeground;
  const Pixel background = own_background ? font->BackgroundColor : kSystemBackground;
  for (size_t row = 0; row < EFI_GLYPH_HEIGHT && y + row < image.Height; ++row) {
    for (size_t column = 0; column < glyph.width && x + column < image.Width; ++column) {
      const bool ink = (glyph.rows[row] << column & 0x8000) != 0;
      if (ink || !transparent)
        image.Image.Bitmap[(y + row) * image.Width + x + column] = ink ? foreground : background;
    }
  }
}

EFI_STATUS HiiFont::GetGlyph(char16_t character, const EFI_FONT_DISPLAY_INFO* font,
                             EFI_IMAGE_OUTPUT** image, size_t* baseline) {
  if (image == nullptr || *image != nullptr) return EFI_INVALID_PARAMETER;
  auto glyph = Find(character);
  const EFI_STATUS status = glyph ? EFI_SUCCESS : EFI_WARN_UNKNOWN_GLYPH;
  if (!glyph) glyph = Find(kReplacementCharacter);
  if (!glyph) return status;
  *image = NewImage(glyph->width, EFI_GLYPH_HEIGHT);
  Draw(*glyph, font, false, **image, 0, 0);
  if (baseline != nullptr) *baseline = 0;
  return status;
}

EFI_STATUS HiiFont::StringToImage(EFI_HII_OUT_FLAGS flags, const char16_t* text,
                                  const EFI_FONT_DISPLAY_INFO* font, EFI_IMAGE_OUTPUT** image,
                                  size_t x, size_t y, EFI_HII_ROW_INFO** rows, size_t* row_count,
                                  size_t*) {
  const auto has = [&](EFI_HII_OUT_FLAGS flag) { return (flags & flag) != 0; };
  if (text == nullptr || image == nullptr) return EFI_INVALID_PARAMETER;
  if (has(EFI_HII_OUT_FLAG_WRAP) && has(EFI_HII_OUT_FLAG_CLIP_CLEAN_X))
    return EFI_INVALID_PARAMETER;
  if (*image == nullptr && has(EFI_HII_DIRECT_TO_SCREEN | EFI_HII_OUT_FLAG_CLIP))
    return EFI_INVALID_PARAMETER;
  if (has(EFI_HII_DIRECT_TO_SCREEN)) return EFI_UNSUPPORTED;
  if (*image == nullptr) *image = NewImage(kDefaultImageWidth, kDefaultImageHeight);

  EFI_STATUS status = EFI_SUCCESS;
  std::vector<EFI_HII_ROW_INFO> lines{{0, 0, EFI_GLYPH_HEIGHT, 0, 0}};
  const auto break_line = [&](size_t at) { lines.push_back({at, at, EFI_GLYPH_HEIGHT, 0, 0}); };
  for (size_t i = 0; text[i] != 0; ++i) {
    if (text[i] == u'\n' && !has(EFI_HII_IGNORE_LINE_BREAK)) break_line(i + 1);
    if (text[i] == u'\n' || text[i] == u'\r') continue;
    auto glyph = Find(text[i]);
    if (!glyph && has(EFI_HII_IGNORE_IF_NO_GLYPH)) continue;
    if (!glyph) {
      status = EFI_WARN_UNKNOWN_GLYPH;
      glyph = Find(kReplacementCharacter);
      if (!glyph) return EFI_INVALID_PARAMETER;
    }
    if (x + lines.back().LineWidth + glyph->width > (*image)->Width) {
      if (!has(EFI_HII_OUT_FLAG_WRAP)) continue;
      break_line(i);
    }
    Draw(*glyph, font, has(EFI_HII_OUT_FLAG_TRANSPARENT), **image, x + lines.back().LineWidth,
         y + (lines.size() - 1) * EFI_GLYPH_HEIGHT);
    lines.back().LineWidth += glyph->width;
    lines.back().EndIndex = i;
  }
  if (*text == 0) lines.clear();
  if (rows != nullptr)
    *rows =
        lines.empty() ? nullptr : firmware_.pool().Duplicate<EFI_HII_ROW_INFO>(ElementBytes(lines));
  if (row_count != nullptr) *row_count = lines.size();
  return status;
}

}  // namespace host
