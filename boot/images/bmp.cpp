#include "boot/images/bmp.h"

#include <algorithm>

#include "base/byte_reader.h"

namespace boot {
namespace {

using Pixel = BltPicture::Pixel;

struct [[gnu::packed]] BmpHeader {
  char signature[2];
  uint32_t file_size;
  uint32_t reserved;
  uint32_t pixel_offset;
  uint32_t info_size;
  uint32_t width;
  uint32_t height;
  uint16_t planes;
  uint16_t bits_per_pixel;
  uint32_t compression;
  uint32_t image_size;
  uint32_t resolution[2];
  uint32_t colours_used;
  uint32_t colours_important;
};
static_assert(sizeof(BmpHeader) == 54);

constexpr size_t kFileHeaderSize = 14;
// The fields above are those of the smallest info header that writers use today; the later
// ones (colour masks, colour space) only grow it.
constexpr size_t kSmallestInfoSize = sizeof(BmpHeader) - kFileHeaderSize;
constexpr size_t kPaletteEntrySize = 4;

bool IsSupported(const BmpHeader& header) {
  const unsigned depth = header.bits_per_pixel;
  return header.signature[0] == 'B' && header.signature[1] == 'M' && header.compression == 0 &&
         (depth == 1 || depth == 4 || depth == 8 || depth == 24 || depth == 32);
}

// The colour table follows the info header, whatever its size. A count of 0 means a full table;
// entries past a full one cannot be named by any pixel, so they are not read.
Result<ByteSpan> ColourTable(ByteSpan file, const BmpHeader& header) {
  const unsigned depth = header.bits_per_pixel;
  if (depth > 8) return ByteSpan{};
  const size_t full = size_t{1} << depth;
  const size_t count =
      header.colours_used == 0 ? full : std::min<size_t>(header.colours_used, full);
  ByteReader reader(file);
  if (IsError(reader.Seek(kFileHeaderSize + header.info_size))) return Error(EFI_UNSUPPORTED);
  const auto table = reader.Bytes(count * kPaletteEntrySize);
  if (!table) return Error(EFI_UNSUPPORTED);
  return *table;
}

Pixel PixelAt(ByteSpan bytes, size_t offset) {
  return {bytes[offset], bytes[offset + 1], bytes[offset + 2], 0};
}

void ConvertDirectRow(ByteSpan source, unsigned depth, std::span<Pixel> row) {
  for (size_t x = 0; x < row.size(); ++x) row[x] = PixelAt(source, x * (depth / 8));
}

// The leftmost pixel is in the high bits of a byte.
EFI_STATUS ConvertIndexedRow(ByteSpan source, unsigned depth, ByteSpan palette,
                             std::span<Pixel> row) {
  for (size_t x = 0; x < row.size(); ++x) {
    const size_t bit = x * depth;
    const size_t index = (source[bit / 8] >> (8 - depth - bit % 8)) & ((1U << depth) - 1);
    if (index >= palette.size() / kPaletteEntrySize) return EFI_UNSUPPORTED;
    row[x] = PixelAt(palette, index * kPaletteEntrySize);
  }
  return EFI_SUCCESS;
}

}  // namespace

Result<BltPicture> ConvertBmpToBlt(ByteSpan file) {
  const auto header = ByteReader(file).Read<BmpHeader>();
  if (!header || !IsSupported(*header)) return Error(EFI_UNSUPPORTED);
  if (header->info_size < kSmallestInfoSize || header->pixel_offset < sizeof(BmpHeader) ||
      header->pixel_offset > file.size()) {
    return Error(EFI_UNSUPPORTED);
  }

  const unsigned depth = header->bits_per_pixel;
  const size_t stride = (size_t{header->width} * depth + 31) / 32 * 4;
  const ByteSpan palette = TRY(ColourTable(file, *header));
  const ByteSpan rows = file.subspan(header->pixel_offset);
  if (stride == 0 || rows.size() / stride < header->height) return Error(EFI_UNSUPPORTED);

  BltPicture picture = TRY(BltPicture::Create(header->width, header->height));
  for (size_t y = 0; y < picture.height(); ++y) {
    const ByteSpan source = rows.subspan(y * stride, stride);
    const std::span<Pixel> row = picture.row(picture.height() - 1 - y);
    if (depth > 8) {
      ConvertDirectRow(source, depth, row);
    } else {
      TRY(ConvertIndexedRow(source, depth, palette, row));
    }
  }
  return picture;
}

}  // namespace boot
