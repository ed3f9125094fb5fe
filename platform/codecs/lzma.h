#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "base/bytes.h"
#include "base/result.h"

namespace platform {

// LZMA as firmware sections hold it: a header of five property bytes and the 64-bit unpacked size,
// then the stream. The data need not be trusted.
inline constexpr size_t kLzmaHeaderSize = 13;

// The size that the header claims; bound it before allocating. EFI_INVALID_PARAMETER when nothing
// follows the header.
Result<uint64_t> LzmaUnpackedSize(ByteSpan packed);

// Unpacks the claimed size into `output`. EFI_BUFFER_TOO_SMALL: it does not fit.
// EFI_VOLUME_CORRUPTED: damaged or cut short.
EFI_STATUS DecodeLzma(ByteSpan packed, std::span<uint8_t> output);

}  // namespace platform
