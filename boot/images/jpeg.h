#pragma once

#include <span>

#include "base/bytes.h"
#include "boot/images/blt_picture.h"

// The two JPEG decoders. Both take what a logo needs and no more: baseline Huffman coding, three
// components, 4:4:4 or 4:2:0 sampling. Anything else is EFI_UNSUPPORTED. A file that ends early
// gives the part of the picture that it holds.
namespace boot {

struct JpegSize {
  uint16_t width;
  uint16_t height;
};

// Decodes a boot logo.
Result<BltPicture> DecodeJpegToBlt(ByteSpan file);

// The size of a picture that DecodeJpegToRgb() takes: on top of the above, it must have the JFIF
// marker and no restart interval.
Result<JpegSize> ParseJfifMarkers(ByteSpan file);

// Decodes a picture of the graphical setup into `height` rows of `width` red, green, blue triples.
// What lies outside those rows is dropped; what the picture does not cover is left alone.
EFI_STATUS DecodeJpegToRgb(ByteSpan file, std::span<uint8_t> output, size_t width, size_t height);

}  // namespace boot
