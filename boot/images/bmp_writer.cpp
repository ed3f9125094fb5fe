#include "boot/images/bmp_writer.h"

#include <algorithm>

#include "base/byte_writer.h"

namespace boot {
namespace {

constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t kPixelOffset = 14 + kInfoHeaderSize;

Bytes Headers(const BltPicture& picture, BmpDepth depth, uint32_t pixel_bytes) {
  ByteWriter out;
  out.U8('B').U8('M').U32(kPixelOffset + pixel_bytes).U32(0).U32(kPixelOffset);
  out.U32(kInfoHeaderSize).U32(picture.width()).U32(picture.height());
  out.U16(/*planes*/ 1).U16(Raw(depth) * 8).U32(/*compression*/ 0).U32(pixel_bytes);
  return out.Take();
}

}  // namespace

Result<PoolBuffer> EncodeBmp(const BltPicture& picture, BmpDepth depth, size_t least_size) {
  const size_t stride = (size_t{picture.width()} * Raw(depth) + 3) / 4 * 4;
  const size_t pixel_bytes = stride * picture.height();
  PoolBuffer file = TRY(PoolBuffer::Allocate(std::max(kPixelOffset + pixel_bytes, least_size)));

  const Bytes headers = Headers(picture, depth, pixel_bytes);
  std::copy(headers.begin(), headers.end(), file.begin());
  for (size_t y = 0; y < picture.height(); ++y) {
    uint8_t* out = file.data() + kPixelOffset + y * stride;
    for (const BltPicture::Pixel& pixel : picture.row(picture.height() - 1 - y)) {
      out[0] = pixel.Blue;
      out[1] = pixel.Green;
      out[2] = pixel.Red;
      out += Raw(depth);
    }
  }
  return file;
}

}  // namespace boot
