#pragma once

#include <array>
#include <cstdint>

#include "base/bytes.h"

namespace board {

class Sha256 {
 public:
  using Digest = std::array<uint8_t, 32>;

  void Add(ByteSpan data);
  // Ends the message; the object is spent afterwards.
  Digest Finish();

 private:
  static constexpr size_t kBlockSize = 64;

  void AddByte(uint8_t byte);
  void Compress();

  std::array<uint32_t, 8> state_{0x6A09E667, 0xBB67AE85, 0x3C6EF372, 0xA54FF53A,
                                 0x510E527F, 0x9B05688C, 0x1F83D9AB, 0x5BE0CD19};
  std::array<uint8_t, kBlockSize> block_{};
  uint64_t size_ = 0;
};

}  // namespace board
