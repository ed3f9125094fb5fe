#pragma once

#include <array>
#include <optional>

#include "boot/images/jpeg_markers.h"

namespace boot {

// The bits of a scan, most significant first. Past the end of the data, or at a marker, it hands
// out zeros and remembers that it did.
class JpegBitReader {
 public:
  explicit JpegBitReader(ByteSpan data) : data_(data) {}

  // The next `count` bits, 1 to 16.
  uint32_t Peek(int count) {
    if (held_ < count) Refill();
    return static_cast<uint32_t>(bits_ >> (64 - count));
  }
  void Drop(int count) {
    bits_ <<= count;
    held_ -= count;
  }

  // A signed value of `count` bits, 0 to 15.
  int ReadValue(int count) {
    if (count == 0) return 0;
    const int value = static_cast<int>(Peek(count));
    Drop(count);
    return value < (1 << (count - 1)) ? value - (1 << count) + 1 : value;
  }

  // Whether more bits were taken than the data held.
  bool overran() const { return held_ < 0; }

  // Goes on behind the next restart marker; false when there is none.
  bool Restart();

 private:
  void Refill();

  ByteSpan data_;
  size_t position_ = 0;
  uint64_t bits_ = 0;  // Aligned at the top.
  int held_ = 0;
};

class JpegHuffmanTable {
 public:
  // False when the segment names more codes than their lengths allow.
  bool Build(const JpegHuffmanSegment& segment);

  std::optional<uint8_t> Decode(JpegBitReader& bits) const {
    const ShortCode code = short_codes_[bits.Peek(kLookupBits)];
    if (code.length == 0) return DecodeLongCode(bits);
    bits.Drop(code.length);
    return code.symbol;
  }

 private:
  // Nearly every code is this short, and is found with one look-up.
  static constexpr int kLookupBits = 8;

  struct ShortCode {
    uint8_t length;
    uint8_t symbol;
  };
  // The codes of one length are consecutive numbers.
  struct CodeRun {
    uint32_t first_code;
    ByteSpan symbols;
  };

  std::optional<uint8_t> DecodeLongCode(JpegBitReader& bits) const;

  std::array<ShortCode, 1 << kLookupBits> short_codes_{};
  std::array<CodeRun, kJpegLongestCode + 1> runs_{};  // By length.
};

}  // namespace boot
