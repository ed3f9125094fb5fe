#include "gui/images/image_decoder.h"

#include <algorithm>
#include <array>

#include "base/owners.h"
#include "boot/images/bmp.h"
#include "boot/images/jpeg.h"
#include "platform/codecs/png.h"

namespace gui {
namespace {

using platform::Bitmap;

constexpr std::array<uint8_t, 3> kJpegSignature{0xFF, 0xD8, 0xFF};
constexpr size_t kRgbBytes = 3;

bool HasJpegSignature(ByteSpan file) {
  return SameBytes(file.first(std::min(file.size(), kJpegSignature.size())), kJpegSignature);
}

Result<Bitmap> CreateOpaque(uint32_t width, uint32_t height) {
  if (width == 0 || height == 0) return Error(EFI_UNSUPPORTED);
  if (std::max(width, height) > Bitmap::kMaxSide) return Error(EFI_OUT_OF_RESOURCES);
  Bitmap bitmap = TRY(Bitmap::Create(static_cast<int>(width), static_cast<int>(height)));
  bitmap.SetOpaque(true);
  return bitmap;
}

Result<Bitmap> DecodePng(ByteSpan file, ImageOrigin origin) {
  return platform::DecodePng(file, origin == ImageOrigin::kFirmwareVolume
                                       ? platform::Checksums::kCoveredBySignature
                                       : platform::Checksums::kVerify);
}

Result<Bitmap> DecodeJpeg(ByteSpan file, ImageOrigin /*origin*/) {
  const boot::JpegSize size = TRY(boot::ParseJfifMarkers(file));
  Bitmap bitmap = TRY(CreateOpaque(size.width, size.height));
  PoolBuffer rgb = TRY(PoolBuffer::Allocate(bitmap.Pixels().size() * kRgbBytes));
  TRY(boot::DecodeJpegToRgb(file, rgb.mutable_bytes(), size.width, size.height));
  const uint8_t* source = rgb.data();
  for (platform::Pixel& pixel : bitmap.Pixels()) {
    pixel = platform::Argb(platform::kOpaque, source[0], source[1], source[2]);
    source += kRgbBytes;
  }
  return bitmap;
}

Result<Bitmap> DecodeBmp(ByteSpan file, ImageOrigin /*origin*/) {
  const boot::BltPicture picture = TRY(boot::ConvertBmpToBlt(file));
  Bitmap bitmap = TRY(CreateOpaque(picture.width(), picture.height()));
  std::transform(picture.pixels().begin(), picture.pixels().end(), bitmap.Pixels().begin(),
                 [](const boot::BltPicture::Pixel& pixel) {
                   return platform::Argb(platform::kOpaque, pixel.Red, pixel.Green, pixel.Blue);
                 });
  return bitmap;
}

}  // namespace

ImageDecoder CreateImageDecoder(ByteSpan file) {
  if (platform::HasPngSignature(file)) return DecodePng;
  return HasJpegSignature(file) ? DecodeJpeg : DecodeBmp;
}

}  // namespace gui
