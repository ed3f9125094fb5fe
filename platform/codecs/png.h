#pragma once

#include "base/bytes.h"
#include "base/result.h"
#include "platform/graphics/bitmap.h"

namespace platform {

bool HasPngSignature(ByteSpan file);

// Decodes a PNG file of any colour type and depth; the file need not be trusted. The bitmap is
// marked opaque when it is. EFI_UNSUPPORTED: not a PNG file. EFI_VOLUME_CORRUPTED: damaged or cut
// short. EFI_OUT_OF_RESOURCES: larger than a bitmap can be.
Result<Bitmap> DecodePng(ByteSpan file);

}  // namespace platform
