#include "gui/scene/display_buffer.h"

#include "base/resident.h"
#include "uefi/graphics_output.h"

namespace gui {
namespace {

void Blt(EFI_GRAPHICS_OUTPUT_PROTOCOL& output, EFI_GRAPHICS_OUTPUT_BLT_OPERATION operation,
         const platform::Bitmap& bitmap, const platform::Rect& rect) {
  if (rect.IsEmpty()) return;
  // The protocol has one buffer type for both directions.
  auto* pixels =
      reinterpret_cast<EFI_GRAPHICS_OUTPUT_BLT_PIXEL*>(const_cast<platform::Pixel*>(bitmap.Row(0)));
  output.Blt(&output, pixels, operation, rect.left, rect.top, rect.left, rect.top, rect.Width(),
             rect.Height(), bitmap.Width() * sizeof(platform::Pixel));
}

}  // namespace

void DisplayBuffer::SetDisplay(EFI_GRAPHICS_OUTPUT_PROTOCOL& output) {
  output_ = &output;
  width_ = static_cast<int>(output.Mode->Info->HorizontalResolution);
  height_ = static_cast<int>(output.Mode->Info->VerticalResolution);
  saved_ = {};
}

void DisplayBuffer::SaveScreenToDisplayBuffer() {
  if (output_ == nullptr) return;
  saved_ = {};  // First, so that its memory can be used again.
  saved_ = platform::Bitmap::Create(width_, height_).value_or({});
  Blt(*output_, EfiBltVideoToBltBuffer, saved_, saved_.Bounds());
}

void DisplayBuffer::RestoreScreenFromDisplayBuffer() {
  if (output_ != nullptr) Blt(*output_, EfiBltBufferToVideo, saved_, saved_.Bounds());
}

void DisplayBuffer::BlitDirtyRects(const platform::Bitmap& screen,
                                   std::span<const platform::Rect> rects) {
  if (output_ == nullptr) return;
  for (const platform::Rect& rect : rects) {
    Blt(*output_, EfiBltBufferToVideo, screen, rect.Intersection(screen.Bounds()));
  }
}

DisplayBuffer& GetDisplayBuffer() { return Resident<DisplayBuffer>(); }

}  // namespace gui
