#include "boot/images/jpeg_markers.h"

#include <algorithm>
#include <array>
#include <numeric>

#include "base/byte_reader.h"

namespace boot {
namespace {

enum Marker : uint8_t {
  kBaselineFrame = 0xC0,
  kHuffmanTables = 0xC4,
  kFirstRestart = 0xD0,
  kLastRestart = 0xD7,
  kStartOfImage = 0xD8,
  kStartOfScan = 0xDA,
  kQuantisationTables = 0xDB,
  kRestartInterval = 0xDD,
  kApplication0 = 0xE0,  // From here on, markers carry nothing that the picture depends on.
  kPrefix = 0xFF,
};

constexpr uint8_t kComponents = 3;
constexpr uint8_t kSampled1x1 = 0x11;
constexpr uint8_t kSampled2x2 = 0x22;

// Table ids: the low nibble picks luminance or chrominance, this bit an AC Huffman table.
constexpr uint8_t kAcTable = 0x10;

JpegTables* TablesWithId(JpegLayout& layout, uint8_t id) {
  return id == 0 ? &layout.luminance : id == 1 ? &layout.chrominance : nullptr;
}

EFI_STATUS ReadFrame(ByteReader in, JpegLayout& layout) {
  if (TRY(in.U8()) != 8) return EFI_UNSUPPORTED;  // Bits a sample.
  layout.height = TRY(in.BeU16());
  layout.width = TRY(in.BeU16());
  if (TRY(in.U8()) != kComponents) return EFI_UNSUPPORTED;

  std::array<uint8_t, kComponents> sampling{};
  for (uint8_t& factors : sampling) factors = TRY(in.Bytes(3))[1];  // Id, sampling, table.
  const auto [y, cb, cr] = sampling;
  if ((y != kSampled1x1 && y != kSampled2x2) || cb != kSampled1x1 || cr != kSampled1x1) {
    return EFI_UNSUPPORTED;
  }
  layout.luminance_blocks = y == kSampled2x2 ? 2 : 1;
  return EFI_SUCCESS;
}

EFI_STATUS ReadQuantisationTables(ByteReader in, JpegLayout& layout) {
  while (!in.AtEnd()) {
    const uint8_t id = TRY(in.U8());
    if (id >> 4 != 0) return EFI_UNSUPPORTED;  // 16-bit values.
    const ByteSpan values = TRY(in.Bytes(kJpegBlockSize));
    if (JpegTables* tables = TablesWithId(layout, id)) tables->quantisation = values;
  }
  return EFI_SUCCESS;
}

EFI_STATUS ReadHuffmanTables(ByteReader in, JpegLayout& layout) {
  while (!in.AtEnd()) {
    const uint8_t id = TRY(in.U8());
    const ByteSpan counts = TRY(in.Bytes(kJpegLongestCode));
    const ByteSpan symbols = TRY(in.Bytes(std::accumulate(counts.begin(), counts.end(), size_t{})));
    if (JpegTables* tables = TablesWithId(layout, id & ~kAcTable)) {
      ((id & kAcTable) != 0 ? tables->ac : tables->dc) = {counts, symbols};
    }
  }
  return EFI_SUCCESS;
}

bool IsJfifSegment(ByteSpan segment) {
  constexpr std::array<uint8_t, 5> kIdentifier{'J', 'F', 'I', 'F', 0};
  return segment.size() >= kIdentifier.size() &&
         std::equal(kIdentifier.begin(), kIdentifier.end(), segment.begin());
}

EFI_STATUS ReadSegment(uint8_t marker, ByteSpan segment, JpegLayout& layout) {
  ByteReader in(segment);
  switch (marker) {
    case kBaselineFrame:
      return ReadFrame(in, layout);
    case kHuffmanTables:
      return ReadHuffmanTables(in, layout);
    case kQuantisationTables:
      return ReadQuantisationTables(in, layout);
    case kRestartInterval:
      layout.restart_interval = TRY(in.BeU16());
      return EFI_SUCCESS;
    case kStartOfScan:
      return TRY(in.U8()) == kComponents ? EFI_SUCCESS : EFI_UNSUPPORTED;
    case kApplication0:
      layout.is_jfif |= IsJfifSegment(segment);
      return EFI_SUCCESS;
    default:
      return marker > kApplication0 && marker != kPrefix ? EFI_SUCCESS : EFI_UNSUPPORTED;
  }
}

Result<uint8_t> ReadMarker(ByteReader& in) {
  if (TRY(in.U8()) != kPrefix) return Error(EFI_UNSUPPORTED);
  return in.U8();
}

EFI_STATUS WalkToScan(ByteReader in, JpegLayout& layout) {
  uint8_t marker = TRY(ReadMarker(in));
  if (marker != kStartOfImage) return EFI_UNSUPPORTED;
  while (marker != kStartOfScan) {
    marker = TRY(ReadMarker(in));
    if (marker >= kFirstRestart && marker <= kLastRestart) continue;
    const uint16_t length = TRY(in.BeU16());
    if (length < sizeof length) return EFI_UNSUPPORTED;
    TRY(ReadSegment(marker, TRY(in.Bytes(length - sizeof length)), layout));
  }
  layout.scan = in.Rest();
  return EFI_SUCCESS;
}

bool IsComplete(const JpegTables& tables) {
  return !tables.quantisation.empty() && !tables.dc.counts.empty() && !tables.ac.counts.empty();
}

}  // namespace

Result<JpegLayout> ParseJpegMarkers(ByteSpan file) {
  JpegLayout layout;
  if (WalkToScan(ByteReader(file), layout) != EFI_SUCCESS || layout.width == 0 ||
      layout.height == 0 || !IsComplete(layout.luminance) || !IsComplete(layout.chrominance)) {
    return Error(EFI_UNSUPPORTED);
  }
  return layout;
}

}  // namespace boot
