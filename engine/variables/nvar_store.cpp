#include "engine/variables/nvar_store.h"

#include <array>
#include <numeric>

#include "base/byte_reader.h"
#include "platform/text/strings.h"

namespace engine {
namespace {

struct [[gnu::packed]] NvarHeader {
  std::array<char, 4> signature;
  uint16_t size;       // Of the whole record.
  uint32_t next : 24;  // From this record to the variable's next value.
  uint32_t flags : 8;
};
static_assert(sizeof(NvarHeader) == 10);

constexpr std::array<char, 4> kSignature{'N', 'V', 'A', 'R'};
constexpr uint16_t kErasedSize = 0xFFFF;
constexpr uint8_t kErasedFlags = 0xFF;
constexpr uint32_t kNoNext = 0xFFFFFF;

constexpr uint8_t kAsciiName = 0x02;
constexpr uint8_t kOwnGuid = 0x04;
constexpr uint8_t kDataOnly = 0x08;
constexpr uint8_t kExtendedHeader = 0x10;
constexpr uint8_t kInUse = 0x80;

// An extended header starts with its flags and ends with its 16-bit size.
constexpr size_t kMinExtendedSize = 3;
constexpr uint8_t kHasChecksum = 0x01;

// The header at `offset`, when its size can be trusted to lead to the next record.
std::optional<NvarHeader> PlausibleHeaderAt(ByteSpan image, size_t offset) {
  const auto header = ReadAt<NvarHeader>(image, offset);
  if (!header || header->size == kErasedSize || header->size <= sizeof(NvarHeader) ||
      header->size > image.size() - offset) {
    return std::nullopt;
  }
  return *header;
}

// The link is left out of the sum, as it is written after the record.
bool ChecksumHolds(const NvarHeader& header, ByteSpan body) {
  const unsigned start = header.flags + (header.size & 0xFF) + (header.size >> 8);
  return std::accumulate(body.begin(), body.end(), start) % 256 == 0;
}

}  // namespace

struct NvarStore::Record {
  size_t offset;
  NvarHeader header;
  ByteSpan body;  // Between the header and the extended header.

  bool Has(uint8_t flag) const { return (header.flags & flag) != 0; }

  // Reads past the GUID, or the index that stands for it.
  Result<Guid> TakeGuid(ByteReader& in, ByteSpan image) const {
    if (Has(kOwnGuid)) return in.Read<Guid>();
    const size_t from_end = (TRY(in.U8()) + size_t{1}) * sizeof(Guid);
    if (from_end > image.size()) return Error(EFI_VOLUME_CORRUPTED);
    return ReadAt<Guid>(image.last(from_end));
  }

  Result<std::u16string> TakeName(ByteReader& in) const {
    if (!Has(kAsciiName)) return in.Ucs2String();
    return platform::ToWide(TRY(in.AsciiString()));
  }
};

std::optional<NvarStore::Record> NvarStore::ValidRecordAt(size_t offset) const {
  const auto header = PlausibleHeaderAt(image_, offset);
  if (!header || header->signature != kSignature || header->flags == kErasedFlags) {
    return std::nullopt;
  }
  const size_t next = header->next;
  if (next != kNoNext && (next < header->size || next >= image_.size() - offset)) {
    return std::nullopt;
  }

  Record record{offset, *header, image_.subspan(offset, header->size).subspan(sizeof(NvarHeader))};
  if (!record.Has(kExtendedHeader)) return record;

  if (record.body.size() < kMinExtendedSize) return std::nullopt;
  const size_t extended_size = *ReadAt<uint16_t>(record.body.last(sizeof(uint16_t)));
  if (extended_size < kMinExtendedSize || extended_size > record.body.size()) return std::nullopt;
  const bool summed = (record.body.last(extended_size).front() & kHasChecksum) != 0;
  if (summed && record.Has(kInUse) && !ChecksumHolds(*header, record.body)) return std::nullopt;
  record.body = record.body.first(record.body.size() - extended_size);
  return record;
}

Result<ByteSpan> NvarStore::DataIfNamed(const Record& record, std::u16string_view name,
                                        const Guid& guid) const {
  if (record.Has(kDataOnly)) return Error(EFI_NOT_FOUND);
  ByteReader in(record.body);
  if (TRY(record.TakeGuid(in, image_)) != guid) return Error(EFI_NOT_FOUND);
  if (TRY(record.TakeName(in)) != name) return Error(EFI_NOT_FOUND);
  return in.Rest();
}

ByteSpan NvarStore::NewestData(Record record, ByteSpan data) const {
  const size_t identity_size = record.body.size() - data.size();
  while (record.header.next != kNoNext) {
    const auto newer = ValidRecordAt(record.offset + record.header.next);
    if (!newer) break;
    record = *newer;
    const size_t skip = record.Has(kDataOnly) ? 0 : identity_size;
    if (skip > record.body.size()) break;
    data = record.body.subspan(skip);
  }
  return data;
}

Result<ByteSpan> NvarStore::GetNvarVariable(std::u16string_view name, const Guid& guid) const {
  size_t offset = 0;
  while (const auto header = PlausibleHeaderAt(image_, offset)) {
    const auto record = ValidRecordAt(offset);
    offset += header->size;
    if (!record || !record->Has(kInUse)) continue;
    if (const auto data = DataIfNamed(*record, name, guid)) return NewestData(*record, *data);
  }
  return Error(EFI_NOT_FOUND);
}

}  // namespace engine
