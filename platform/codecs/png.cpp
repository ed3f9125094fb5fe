#include "platform/codecs/png.h"

#include <emmintrin.h>
#include <png.h>

#include <algorithm>
#include <array>
#include <csetjmp>
#include <cstring>

#include "platform/runtime/library_guard.h"

namespace platform {
namespace {

constexpr std::array<uint8_t, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Drives libpng one row at a time, so that interrupts are never held off for long. libpng reports
// errors by a long jump: the functions that it jumps back into hold nothing but their guard.
class PngReader {
 public:
  PngReader(ByteSpan file, Checksums checksums) : unread_(file), checksums_(checksums) {}
  PngReader(const PngReader&) = delete;
  PngReader& operator=(const PngReader&) = delete;
  ~PngReader() {
    const LibraryGuard guard;
    png_destroy_read_struct(&png_, &info_, nullptr);
  }

  EFI_STATUS ReadHeader() {
    const LibraryGuard guard;
    if (setjmp(on_error_) != 0) return EFI_VOLUME_CORRUPTED;
    png_ = png_create_read_struct(PNG_LIBPNG_VER_STRING, this, OnError, OnWarning);
    info_ = png_create_info_struct(png_);
    if (!info_) return EFI_OUT_OF_RESOURCES;
    png_set_read_fn(png_, this, OnRead);
    if (checksums_ == Checksums::kCoveredBySignature) {
      png_set_crc_action(png_, PNG_CRC_QUIET_USE, PNG_CRC_QUIET_USE);
      png_set_option(png_, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
    }
    // Texts and colour profiles are of no use here, and they can unpack to any size.
    png_set_keep_unknown_chunks(png_, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    png_read_info(png_, info_);
    width_ = static_cast<int>(png_get_image_width(png_, info_));
    height_ = static_cast<int>(png_get_image_height(png_, info_));
    if (width_ > Bitmap::kMaxSide || height_ > Bitmap::kMaxSide) return EFI_OUT_OF_RESOURCES;

    png_set_expand(png_);
    png_set_strip_16(png_);
    png_set_gray_to_rgb(png_);
    png_set_add_alpha(png_, kOpaque, PNG_FILLER_AFTER);
    passes_ = png_set_interlace_handling(png_);
    png_read_update_info(png_, info_);
    const size_t row_size = static_cast<size_t>(width_) * sizeof(Pixel);
    return png_get_rowbytes(png_, info_) == row_size ? EFI_SUCCESS : EFI_VOLUME_CORRUPTED;
  }

  Result<Bitmap> ReadPixels() {
    Bitmap bitmap = TRY(Bitmap::Create(width_, height_));
    for (int pass = 0; pass < passes_; ++pass) {
      for (int y = 0; y < height_; ++y) TRY(ReadRow(bitmap.Row(y)));
    }
    return bitmap;
  }

 private:
  EFI_STATUS ReadRow(Pixel* row) {
    const LibraryGuard guard;
    if (setjmp(on_error_) != 0) return EFI_VOLUME_CORRUPTED;
    png_read_row(png_, reinterpret_cast<png_bytep>(row), nullptr);
    return EFI_SUCCESS;
  }

  static void OnRead(png_structp png, png_bytep data, size_t size) {
    PngReader& reader = ReaderOf(png);
    if (size > reader.unread_.size()) std::longjmp(reader.on_error_, 1);
    std::memcpy(data, reader.unread_.data(), size);
    reader.unread_ = reader.unread_.subspan(size);
  }

  static void OnError(png_structp png, png_const_charp) {
    std::longjmp(ReaderOf(png).on_error_, 1);
  }

  static void OnWarning(png_structp, png_const_charp) {}

  static PngReader& ReaderOf(png_structp png) {
    const LibraryGuard guard;
    return *static_cast<PngReader*>(png_get_error_ptr(png));
  }

  ByteSpan unread_;
  Checksums checksums_;
  png_structp png_ = nullptr;
  png_infop info_ = nullptr;
  std::jmp_buf on_error_{};
  int width_ = 0;
  int height_ = 0;
  int passes_ = 0;
};

// libpng hands out red, green, blue, alpha in memory; a pixel keeps blue in its lowest byte.
constexpr Pixel SwappedRedAndBlue(uint32_t rgba) {
  return (rgba & 0xFF00FF00) | (rgba >> 16 & 0xFF) | (rgba & 0xFF) << 16;
}

Pixel FromRgba(uint32_t rgba) {
  const Pixel pixel = SwappedRedAndBlue(rgba);
  return AlphaOf(pixel) == kOpaque ? pixel : Premultiplied(pixel);
}

// The pictures are mostly opaque: four opaque pixels at a time only trade red for blue.
void ToPremultipliedPixels(Bitmap& bitmap) {
  const std::span<Pixel> pixels = bitmap.Pixels();
  const __m128i red_and_blue = _mm_set1_epi32(0x00FF00FF);
  const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000));
  bool all_opaque = true;
  size_t i = 0;
  for (; i + 4 <= pixels.size(); i += 4) {
    auto* four = reinterpret_cast<__m128i*>(&pixels[i]);
    const __m128i rgba = _mm_loadu_si128(four);
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(rgba, opaque), opaque)) == 0xFFFF) {
      const __m128i turned = _mm_or_si128(_mm_slli_epi32(rgba, 16), _mm_srli_epi32(rgba, 16));
      _mm_storeu_si128(four, _mm_or_si128(_mm_andnot_si128(red_and_blue, rgba),
                                          _mm_and_si128(turned, red_and_blue)));
      continue;
    }
    all_opaque = false;
    for (size_t j = i; j < i + 4; ++j) pixels[j] = FromRgba(pixels[j]);
  }
  for (; i < pixels.size(); ++i) {
    all_opaque &= AlphaOf(pixels[i]) == kOpaque;
    pixels[i] = FromRgba(pixels[i]);
  }
  bitmap.SetOpaque(all_opaque);
}

}  // namespace

bool HasPngSignature(ByteSpan file) {
  return file.size() >= kSignature.size() &&
         std::equal(kSignature.begin(), kSignature.end(), file.begin());
}

Result<Bitmap> DecodePng(ByteSpan file, Checksums checksums) {
  if (!HasPngSignature(file)) return Error(EFI_UNSUPPORTED);
  PngReader reader(file, checksums);
  TRY(reader.ReadHeader());
  Bitmap bitmap = TRY(reader.ReadPixels());
  ToPremultipliedPixels(bitmap);
  return bitmap;
}

}  // namespace platform
