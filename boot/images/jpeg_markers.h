#pragma once

#include <optional>

#include "base/bytes.h"
#include "base/result.h"

namespace boot {

inline constexpr size_t kJpegBlockSize = 64;
inline constexpr size_t kJpegLongestCode = 16;

struct JpegHuffmanSegment {
  ByteSpan counts;  // How many codes there are of each length from 1 to kJpegLongestCode.
  ByteSpan symbols;
};

struct JpegTables {
  ByteSpan quantisation;  // In zigzag order.
  JpegHuffmanSegment dc;
  JpegHuffmanSegment ac;
};

// Where the pieces of a JPEG file are. The spans point into the file.
struct JpegLayout {
  uint16_t width = 0;
  uint16_t height = 0;
  size_t luminance_blocks = 0;  // Along each side of a coding unit: 1 for 4:4:4, 2 for 4:2:0.
  bool is_jfif = false;
  std::optional<uint16_t> restart_interval;
  JpegTables luminance;
  JpegTables chrominance;
  ByteSpan scan;  // The entropy-coded data and all that follows it.
};

// Walks the segments up to the first scan. EFI_UNSUPPORTED unless they are well formed and hold
// everything that DecodeJpegScan() needs.
Result<JpegLayout> ParseJpegMarkers(ByteSpan file);

}  // namespace boot
