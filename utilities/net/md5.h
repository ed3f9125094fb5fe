#pragma once

#include <array>
#include <cstdint>

#include "base/bytes.h"

namespace utilities::net {

using Md5Digest = std::array<uint8_t, 16>;

// The MD5 message digest, which CHAP answers its challenges with.
Md5Digest Md5(ByteSpan message);

}  // namespace utilities::net
