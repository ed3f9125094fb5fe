#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "base/bytes.h"
#include "base/result.h"

namespace platform {

// Unpacks a raw deflate stream (RFC 1951), which need not be trusted, and returns the number of
// bytes written. EFI_BUFFER_TOO_SMALL: it holds more than `output`. EFI_VOLUME_CORRUPTED: damaged
// or cut short.
Result<size_t> Inflate(ByteSpan packed, std::span<uint8_t> output);

// The CRC-32 of ZIP, PNG and UEFI.
uint32_t Crc32(ByteSpan bytes);

}  // namespace platform
