#pragma once

#include "base/bytes.h"
#include "base/result.h"
#include "platform/graphics/bitmap.h"

namespace gui {

// Where a picture file was read: the firmware's own volumes, whose sums the image's signature has
// covered, or anywhere else (a stick, a disk), where every sum is checked.
enum class ImageOrigin { kAnywhere, kFirmwareVolume };

// Takes a whole picture file, which need not be trusted: every bound is checked, whatever its
// origin.
using ImageDecoder = Result<platform::Bitmap> (*)(ByteSpan file, ImageOrigin origin);

// PNG or JPEG by the file's first bytes; anything else is left to the BMP decoder.
ImageDecoder CreateImageDecoder(ByteSpan file);

inline Result<platform::Bitmap> DecodeImage(ByteSpan file,
                                            ImageOrigin origin = ImageOrigin::kAnywhere) {
  return CreateImageDecoder(file)(file, origin);
}

}  // namespace gui
