#pragma once

#include "base/bytes.h"
#include "base/result.h"
#include "platform/graphics/bitmap.h"

namespace gui {

// Takes a whole picture file, which need not be trusted.
using ImageDecoder = Result<platform::Bitmap> (*)(ByteSpan file);

// PNG or JPEG by the file's first bytes; anything else is left to the BMP decoder.
ImageDecoder CreateImageDecoder(ByteSpan file);

inline Result<platform::Bitmap> DecodeImage(ByteSpan file) {
  return CreateImageDecoder(file)(file);
}

}  // namespace gui
