#include "boot/logo/quiet_boot_text.h"

#include "boot/post/post_screen.h"
#include "engine/hii/protocols.h"
#include "uefi/hii_font.h"

namespace boot {
namespace {

// The size of the text's first line, which is all that is drawn.
Result<EFI_HII_ROW_INFO> MeasureLine(const EFI_HII_FONT_PROTOCOL& font, const std::u16string& text,
                                     const EFI_FONT_DISPLAY_INFO& style) {
  EFI_IMAGE_OUTPUT* image = nullptr;
  EFI_HII_ROW_INFO* rows = nullptr;
  size_t row_count = 0;
  const EFI_STATUS status = font.StringToImage(&font, EFI_HII_OUT_FLAG_WRAP, text.c_str(), &style,
                                               &image, 0, 0, &rows, &row_count, nullptr);
  const PoolPtr<EFI_HII_ROW_INFO> rows_owner(rows);
  const PoolPtr<EFI_IMAGE_OUTPUT> image_owner(image);
  const PoolPtr<BltPicture::Pixel> pixels_owner(image != nullptr ? image->Image.Bitmap : nullptr);
  TRY(status);
  if (rows == nullptr || row_count == 0) return Error(EFI_UNSUPPORTED);
  return rows[0];
}

Result<BltPicture> RenderStringImage(const EFI_HII_FONT_PROTOCOL& font, const std::u16string& text,
                                     BltPicture::Pixel foreground, BltPicture::Pixel background) {
  const EFI_FONT_DISPLAY_INFO style{
      foreground, background,
      EFI_FONT_INFO_SYS_FONT | EFI_FONT_INFO_SYS_SIZE | EFI_FONT_INFO_SYS_STYLE};
  const EFI_HII_ROW_INFO line = TRY(MeasureLine(font, text, style));
  BltPicture picture = TRY(BltPicture::Create(line.LineWidth, line.LineHeight));
  EFI_IMAGE_OUTPUT target{static_cast<uint16_t>(line.LineWidth),
                          static_cast<uint16_t>(line.LineHeight),
                          {picture.pixels().data()}};
  EFI_IMAGE_OUTPUT* image = &target;
  TRY(font.StringToImage(&font, EFI_HII_OUT_FLAG_WRAP, text.c_str(), &style, &image, 0, 0, nullptr,
                         nullptr, nullptr));
  return picture;
}

}  // namespace

EFI_STATUS ShowQuietBootText(const std::u16string& text, const Position& position,
                             BltPicture::Pixel foreground, BltPicture::Pixel background) {
  if (System().ConOut == nullptr) return EFI_NOT_READY;
  const auto hii = engine::LocateHiiProtocols();
  if (FindGraphicsOutput() == nullptr || !hii || !QuietBoot()) return EFI_UNSUPPORTED;
  if (text.empty()) return EFI_SUCCESS;
  BltImage(TRY(RenderStringImage(*hii->font, text, foreground, background)), position);
  return EFI_SUCCESS;
}

}  // namespace boot
