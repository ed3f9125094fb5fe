#pragma once

#include "base/bytes.h"
#include "boot/images/blt_picture.h"

namespace boot {

// Decodes an uncompressed bottom-up bitmap file of 1, 4, 8, 24 or 32 bits a pixel.
// EFI_UNSUPPORTED for anything else, and for a file shorter than its header says.
Result<BltPicture> ConvertBmpToBlt(ByteSpan file);

}  // namespace boot
