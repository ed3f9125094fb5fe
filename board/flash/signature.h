#pragma once

#include <array>

#include "base/bytes.h"

namespace board {

// RSA-2048 over SHA-256, padded as in PKCS #1 v1.5. Big-endian, like the key.
using Signature = std::array<uint8_t, 256>;

// Whether the data ends with a signature of all that comes before it, made with the update key.
// The public half of that key is a file of the running firmware.
bool EndsWithTrustedSignature(ByteSpan data);

}  // namespace board
