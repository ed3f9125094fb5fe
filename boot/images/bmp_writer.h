#pragma once

#include "boot/images/blt_picture.h"

namespace boot {

// The bytes of a pixel.
enum class BmpDepth : uint8_t { Bgr = 3, Bgrx = 4 };

// An uncompressed bottom-up BMP file. With `least_size`, zeros follow it up to that size.
Result<PoolBuffer> EncodeBmp(const BltPicture& picture, BmpDepth depth, size_t least_size = 0);

}  // namespace boot
