#pragma once

#include <cstring>
#include <string>

#include "base/bytes.h"
#include "base/result.h"

// Reads outside bytes front to back. A read that would pass the end fails with
// EFI_BAD_BUFFER_SIZE and consumes nothing. Numbers are little-endian unless named "Be".
class ByteReader {
 public:
  explicit ByteReader(ByteSpan bytes) : bytes_(bytes) {}

  size_t position() const { return position_; }
  size_t remaining() const { return bytes_.size() - position_; }
  bool AtEnd() const { return remaining() == 0; }

  Result<ByteSpan> Bytes(size_t count) {
    if (count > remaining()) return Error(EFI_BAD_BUFFER_SIZE);
    position_ += count;
    return bytes_.subspan(position_ - count, count);
  }

  // Consumes all that is left.
  ByteSpan Rest() { return *Bytes(remaining()); }

  EFI_STATUS Skip(size_t count) { return Bytes(count).status(); }

  EFI_STATUS Seek(size_t position) {
    if (position > bytes_.size()) return EFI_BAD_BUFFER_SIZE;
    position_ = position;
    return EFI_SUCCESS;
  }

  // Copies a record out, whatever its alignment.
  template <PlainRecord T>
  Result<T> Read() {
    const ByteSpan source = TRY(Bytes(sizeof(T)));
    T record;
    std::memcpy(static_cast<void*>(&record), source.data(), sizeof(T));
    return record;
  }

  template <PlainRecord T>
  Result<T> Peek() const {
    return ByteReader(*this).Read<T>();
  }

  Result<uint8_t> U8() { return Read<uint8_t>(); }
  Result<uint16_t> U16() { return Read<uint16_t>(); }
  Result<uint32_t> U32() { return Read<uint32_t>(); }
  Result<uint64_t> U64() { return Read<uint64_t>(); }

  Result<uint32_t> U24() {
    const ByteSpan b = TRY(Bytes(3));
    return b[0] | b[1] << 8 | b[2] << 16;
  }

  Result<uint16_t> BeU16() {
    const uint16_t value = TRY(U16());
    return __builtin_bswap16(value);
  }

  Result<uint32_t> BeU32() {
    const uint32_t value = TRY(U32());
    return __builtin_bswap32(value);
  }

  // A terminated string; the terminator is consumed and must be there.
  Result<std::u16string> Ucs2String() { return Terminated<char16_t>(); }
  Result<std::string> AsciiString() { return Terminated<char>(); }

 private:
  template <typename Char>
  Result<std::basic_string<Char>> Terminated() {
    ByteReader ahead = *this;
    std::basic_string<Char> text;
    for (;;) {
      const Char c = TRY(ahead.Read<Char>());
      if (c == 0) break;
      text.push_back(c);
    }
    *this = ahead;
    return text;
  }

  ByteSpan bytes_;
  size_t position_ = 0;
};

// The record at an offset of the bytes, when it lies wholly inside them.
template <PlainRecord T>
Result<T> ReadAt(ByteSpan bytes, size_t offset = 0) {
  ByteReader in(bytes);
  TRY(in.Seek(offset));
  return in.Read<T>();
}

// The whole records that the bytes hold; a partial one at the end is dropped.
template <PlainRecord T>
std::vector<T> ReadArray(ByteSpan bytes) {
  std::vector<T> records(bytes.size() / sizeof(T));
  if (!records.empty()) {
    std::memcpy(static_cast<void*>(records.data()), bytes.data(), records.size() * sizeof(T));
  }
  return records;
}
