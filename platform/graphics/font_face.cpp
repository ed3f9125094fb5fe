/*
 * Opens a font held in memory with a FreeType library instance of its own and renders characters
 * as coverage masks. Open builds the library and the face that the other methods use. Metrics only
 * scales numbers from the face, while Open, Has and Render hold a LibraryGuard as they call
 * FreeType. Render works through the face's single glyph slot, so it copies the pixels out before
 * the next character overwrites them.
 */
#include "platform/graphics/font_face.h"

#include <freetype/freetype.h>
#include <freetype/ftmodapi.h>
#include <freetype/ftoutln.h>

#include <algorithm>
#include <cstdlib>

#include "platform/runtime/library_guard.h"

// Naming the modules one by one keeps the others out of the image.
extern "C" {
extern const FT_Module_Class tt_driver_class;
extern const FT_Module_Class sfnt_module_class;
extern const FT_Module_Class ft_smooth_renderer_class;
}

namespace platform {
namespace {

// No sound glyph reaches farther from its pen position.
constexpr FT_Pos kMaxGlyphReach = 4 * Typeface::kMaxTextSize;
constexpr FT_Pos kSubpixels = 64;

void* Allocate(FT_Memory, long size) { return std::malloc(static_cast<size_t>(size)); }

void Release(FT_Memory, void* block) { std::free(block); }

void* Reallocate(FT_Memory, long, long size, void* block) {
  return std::realloc(block, static_cast<size_t>(size));
}

bool IsSound(const FT_BBox& box) {
  return std::min(box.xMin, box.yMin) > -kMaxGlyphReach * kSubpixels &&
         std::max(box.xMax, box.yMax) < kMaxGlyphReach * kSubpixels;
}

Mask MaskOf(const FT_GlyphSlotRec& slot) {
  const FT_Bitmap& bitmap = slot.bitmap;
  if (bitmap.width == 0 || bitmap.rows == 0) return {};
  // bitmap_top counts up from the baseline and the mask counts down, so 10 becomes a top of -10.
  Mask mask(Rect::At(slot.bitmap_left, -slot.bitmap_top, static_cast<int>(bitmap.width),
                     static_cast<int>(bitmap.rows)));
  for (int y = 0; y < mask.Bounds().Height(); ++y) {
    std::copy_n(bitmap.buffer + ptrdiff_t{y} * bitmap.pitch, bitmap.width, mask.Row(y));
  }
  return mask;
}

}  // namespace

// FreeType keeps the pointer to this record, so it must outlive library_; the destructor's body
// runs before memory_ is released.
FontFace::FontFace()
    : memory_(
          std::make_unique<FT_MemoryRec_>(FT_MemoryRec_{nullptr, Allocate, Release, Reallocate})) {}

FontFace::~FontFace() {
  const LibraryGuard guard;
  if (library_) FT_Done_Library(library_);  // Closes the face as well.
}

EFI_STATUS FontFace::Open(ByteSpan font_file) {
  if (font_file.empty()) return EFI_UNSUPPORTED;
  const LibraryGuard guard;
  if (FT_New_Library(memory_.get(), &library_) != 0) return EFI_OUT_OF_RESOURCES;
  for (const auto* module : {&tt_driver_class, &sfnt_module_class, &ft_smooth_renderer_class}) {
    if (FT_Add_Module(library_, module) != 0) return EFI_OUT_OF_RESOURCES;
  }
  const auto size = static_cast<FT_Long>(font_file.size());
  // FreeType reads from these bytes without copying them, so they must stay in place as long as
  // the face.
  if (FT_New_Memory_Face(library_, font_file.data(), size, 0, &face_) != 0) return EFI_UNSUPPORTED;
  // Metrics divides by units_per_EM, so zero is refused here.
  return FT_IS_SCALABLE(face_) && face_->units_per_EM > 0 ? EFI_SUCCESS : EFI_UNSUPPORTED;
}

FontMetrics FontFace::Metrics(int text_size) const {
  const int em = face_->units_per_EM;
  // Rounds to whole pixels: 1900 units of 2048 at size 16 give (30400 + 1024) / 2048 = 15.
  const auto pixels = [&](int units) { return (std::max(units, 0) * text_size + em / 2) / em; };
  return {.ascent = -pixels(face_->ascender),
          .descent = pixels(-face_->descender),
          .leading = pixels(face_->height - face_->ascender + face_->descender)};
}

bool FontFace::Has(char32_t code_point) const {
  const LibraryGuard guard;
  return FT_Get_Char_Index(face_, code_point) != 0;
}

Glyph FontFace::Render(char32_t code_point, int text_size) {
  const LibraryGuard guard;
  // Setting a size runs the font's set-up program again.
  if (size_in_force_ != text_size) {
    // Cleared first, so that after a failure the next call sets the size again.
    size_in_force_.reset();
    if (FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(text_size)) != 0) return {};
    size_in_force_ = text_size;
  }
  if (FT_Load_Char(face_, code_point, FT_LOAD_NO_BITMAP) != 0) return {};

  FT_GlyphSlotRec& slot = *face_->glyph;
  FT_BBox box;
  FT_Outline_Get_CBox(&slot.outline, &box);
  // The reach is checked before rendering, which needs a bitmap as large as the outline.
  if (!IsSound(box) || FT_Render_Glyph(&slot, FT_RENDER_MODE_NORMAL) != 0) return {};

  // From 64ths of a pixel to whole pixels, then to 16.16: 650 becomes 10, stored as 655360.
  const FT_Pos advance = (slot.advance.x + kSubpixels / 2) / kSubpixels;
  return {.advance = static_cast<int32_t>(std::clamp<FT_Pos>(advance, 0, kMaxGlyphReach) << 16),
          .lsb_delta = static_cast<int>(slot.lsb_delta),
          .rsb_delta = static_cast<int>(slot.rsb_delta),
          .mask = MaskOf(slot)};
}

}  // namespace platform
