#include "boot/images/jpeg.h"

#include "boot/images/jpeg_markers.h"
#include "boot/images/jpeg_scan.h"

namespace boot {
namespace {

Result<JpegLayout> ParseJfifLayout(ByteSpan file) {
  JpegLayout layout = TRY(ParseJpegMarkers(file));
  if (!layout.is_jfif || layout.restart_interval) return Error(EFI_UNSUPPORTED);
  return layout;
}

}  // namespace

Result<BltPicture> DecodeJpegToBlt(ByteSpan file) {
  const JpegLayout layout = TRY(ParseJpegMarkers(file));
  BltPicture picture = TRY(BltPicture::Create(layout.width, layout.height));
  TRY(DecodeJpegScan(layout, {.bytes = reinterpret_cast<uint8_t*>(picture.pixels().data()),
                              .width = picture.width(),
                              .height = picture.height(),
                              .format = kBltFormat}));
  return picture;
}

Result<JpegSize> ParseJfifMarkers(ByteSpan file) {
  const JpegLayout layout = TRY(ParseJfifLayout(file));
  return JpegSize{layout.width, layout.height};
}

EFI_STATUS DecodeJpegToRgb(ByteSpan file, std::span<uint8_t> output, size_t width, size_t height) {
  const JpegLayout layout = TRY(ParseJfifLayout(file));
  if (width == 0 || output.size() / kRgbFormat.size / width < height) return EFI_BUFFER_TOO_SMALL;
  return DecodeJpegScan(
      layout, {.bytes = output.data(), .width = width, .height = height, .format = kRgbFormat});
}

}  // namespace boot
