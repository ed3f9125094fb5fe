/*
 * Builds the bytes of NVRAM images for tests, so that intact and damaged records can be written
 * down in one line. Named and Summed put a body together and leave the header to Record, and Join
 * strings the records into an image.
 */
#pragma once

#include <numeric>
#include <string_view>

#include "base/byte_writer.h"
#include "base/guid.h"

// Writes the records of an NVRAM image.
namespace tests::nvar {

inline constexpr uint8_t kAscii = 0x02, kOwnGuid = 0x04, kDataOnly = 0x08, kExtended = 0x10,
                         kInUse = 0x80;
inline constexpr uint32_t kLast = 0xFFFFFF;

// The header takes 10 bytes: signature, 16-bit size, and a word with the link in its low 24 bits
// and the flags at byte 9. `next` counts from the start of this record.
inline Bytes Record(uint8_t flags, ByteSpan body, uint32_t next = kLast) {
  return ByteWriter()
      .Append(ElementBytes(std::string_view("NVAR")))
      .U16(10 + body.size())
      .U32(next | uint32_t{flags} << 24)
      .Append(body)
      .Take();
}

inline Bytes Named(std::u16string_view name, const Guid& guid, ByteSpan data,
                   uint32_t next = kLast) {
  return Record(kInUse | kOwnGuid, ByteWriter().Write(guid).Ucs2String(name).Append(data).bytes(),
                next);
}

// With an extended header whose checksum is off by `error`.
inline Bytes Summed(std::u16string_view name, const Guid& guid, ByteSpan data, uint8_t error) {
  ByteWriter body;
  // The trailer is four bytes long, as its last word says; the checksum in its second byte is zero
  // while the sum is taken.
  body.Write(guid).Ucs2String(name).Append(data).U8(1).U8(0).U16(4);
  Bytes record = Record(kInUse | kOwnGuid | kExtended, body.bytes());
  // The sum leaves out the signature and the link. If its low byte is 0x34 and `error` is 0, the
  // checksum becomes 0xCC and the total ends in 00.
  const int sum = std::accumulate(record.begin() + 9, record.end(), record[4] + record[5]);
  record[record.size() - 3] = error - sum;
  return record;
}

inline Bytes Join(std::initializer_list<Bytes> parts) {
  ByteWriter image;
  for (const Bytes& part : parts) image.Append(part);
  return image.Take();
}

}  // namespace tests::nvar
