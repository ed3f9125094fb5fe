#include "boot/images/jpeg_huffman.h"

#include <algorithm>

namespace boot {
namespace {

constexpr uint8_t kMarkerPrefix = 0xFF;

bool IsRestartMarker(uint8_t code) { return code >= 0xD0 && code <= 0xD7; }

}  // namespace

void JpegBitReader::Refill() {
  while (held_ >= 0 && held_ <= 56 && position_ < data_.size()) {
    const uint8_t byte = data_[position_];
    if (byte == kMarkerPrefix) {
      // As data, this byte is followed by a zero.
      if (position_ + 1 == data_.size() || data_[position_ + 1] != 0) return;
      ++position_;
    }
    ++position_;
    bits_ |= uint64_t{byte} << (56 - held_);
    held_ += 8;
  }
}

bool JpegBitReader::Restart() {
  bits_ = 0;
  held_ = 0;
  for (; position_ + 1 < data_.size(); ++position_) {
    if (data_[position_] == kMarkerPrefix && IsRestartMarker(data_[position_ + 1])) {
      position_ += 2;
      return true;
    }
  }
  return false;
}

bool JpegHuffmanTable::Build(const JpegHuffmanSegment& segment) {
  uint32_t code = 0;
  ByteSpan symbols = segment.symbols;
  for (uint8_t length = 1; length <= kJpegLongestCode; ++length, code <<= 1) {
    const size_t count = segment.counts[length - 1];
    if (code + count > (1U << length)) return false;
    runs_[length] = {code, symbols.first(count)};
    for (const uint8_t symbol : symbols.first(count)) {
      if (length <= kLookupBits) {
        const int free_bits = kLookupBits - length;
        std::fill_n(&short_codes_[code << free_bits], 1 << free_bits, ShortCode{length, symbol});
      }
      ++code;
    }
    symbols = symbols.subspan(count);
  }
  return true;
}

std::optional<uint8_t> JpegHuffmanTable::DecodeLongCode(JpegBitReader& bits) const {
  for (int length = kLookupBits + 1; length <= int{kJpegLongestCode}; ++length) {
    const CodeRun& run = runs_[length];
    const uint32_t index = bits.Peek(length) - run.first_code;
    if (index < run.symbols.size()) {
      bits.Drop(length);
      return run.symbols[index];
    }
  }
  return std::nullopt;
}

}  // namespace boot
