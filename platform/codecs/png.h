#pragma once

#include "base/bytes.h"
#include "base/result.h"
#include "platform/graphics/bitmap.h"

namespace platform {

bool HasPngSignature(ByteSpan file);

// Whether a decoder checks the sums that a file carries. The firmware's own volumes are covered
// by the signature of the image that brought them, so their pictures need not be summed again.
enum class Checksums { kVerify, kCoveredBySignature };

// Decodes a PNG file of any colour type and depth; the file need not be trusted, and every bound
// is checked whatever `checksums` says. The bitmap is marked opaque when it is. EFI_UNSUPPORTED:
// not a PNG file. EFI_VOLUME_CORRUPTED: damaged or cut short. EFI_OUT_OF_RESOURCES: larger than a
// bitmap can be.
Result<Bitmap> DecodePng(ByteSpan file, Checksums checksums = Checksums::kVerify);

}  // namespace platform
