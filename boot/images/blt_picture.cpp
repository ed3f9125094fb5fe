#include "boot/images/blt_picture.h"

namespace boot {

Result<BltPicture> BltPicture::Create(uint32_t width, uint32_t height) {
  constexpr uint64_t kPixelLimit = 0x40000000;
  const uint64_t count = uint64_t{width} * height;
  if (count == 0 || count >= kPixelLimit) return Error(EFI_UNSUPPORTED);
  return BltPicture(width, height, TRY(PoolBuffer::Allocate(count * sizeof(Pixel))));
}

}  // namespace boot
