#pragma once

#include <cstring>
#include <string_view>
#include <utility>

#include "base/bytes.h"

// Builds a stored or transmitted record. Numbers are little-endian unless named "Be".
class ByteWriter {
 public:
  ByteWriter& Append(ByteSpan bytes) {
    if (bytes.empty()) return *this;
    Zeros(bytes.size());
    std::memcpy(bytes_.data() + size() - bytes.size(), bytes.data(), bytes.size());
    return *this;
  }

  ByteWriter& Zeros(size_t count) {
    bytes_.resize(size() + count);
    return *this;
  }

  template <PlainRecord T>
  ByteWriter& Write(const T& record) {
    return Append(BytesOf(record));
  }

  ByteWriter& U8(uint8_t value) { return Write(value); }
  ByteWriter& U16(uint16_t value) { return Write(value); }
  ByteWriter& U32(uint32_t value) { return Write(value); }
  ByteWriter& U64(uint64_t value) { return Write(value); }
  ByteWriter& BeU16(uint16_t value) { return U16(__builtin_bswap16(value)); }
  ByteWriter& BeU32(uint32_t value) { return U32(__builtin_bswap32(value)); }

  // A string with its terminator.
  ByteWriter& Ucs2String(std::u16string_view text) { return Append(ElementBytes(text)).U16(0); }
  ByteWriter& AsciiString(std::string_view text) { return Append(ElementBytes(text)).U8(0); }

  // Replaces a field written earlier, such as a length that is known only at the end.
  template <PlainRecord T>
  void Patch(size_t offset, const T& record) {
    std::memcpy(&bytes_.at(offset + sizeof(T) - 1) - (sizeof(T) - 1), &record, sizeof(T));
  }

  size_t size() const { return bytes_.size(); }
  ByteSpan bytes() const { return bytes_; }
  Bytes Take() { return std::exchange(bytes_, {}); }

 private:
  Bytes bytes_;
};
