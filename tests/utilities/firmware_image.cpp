#include "tests/utilities/firmware_image.h"

#include <lzma.h>

#include <algorithm>

#include "base/byte_writer.h"
#include "protocols/flash_update.h"
#include "uefi/firmware_file_format.h"
#include "uefi/status.h"

namespace tests {
namespace {

constexpr size_t kBlock = 4096;

void Pad(ByteWriter& out, size_t alignment, uint8_t fill) {
  while (out.size() % alignment != 0) out.U8(fill);
}

EFI_STATUS EFIAPI GetInfo(EFI_DECOMPRESS_PROTOCOL*, const void*, uint32_t source_size,
                          uint32_t* size, uint32_t* scratch_size) {
  *size = source_size;
  *scratch_size = 16;
  return EFI_SUCCESS;
}

// Reversing is its own inverse, so a test packs data by reversing it too. The output is as long as
// the source, which is why GetInfo reports the source size.
EFI_STATUS EFIAPI Reverse(EFI_DECOMPRESS_PROTOCOL*, const void* source, uint32_t size, void* out,
                          uint32_t, void*, uint32_t) {
  const auto* bytes = static_cast<const uint8_t*>(source);
  std::reverse_copy(bytes, bytes + size, static_cast<uint8_t*>(out));
  return EFI_SUCCESS;
}

}  // namespace

Bytes Section(EFI_SECTION_TYPE type, ByteSpan data, bool extended) {
  ByteWriter out;
  // The size fills the low 24 bits and the type the top byte. Eight bytes of data give a size of
  // 12, header included; the extended form writes 0xFFFFFF there and the real size, 16, in the
  // next four bytes.
  out.U32((extended ? 0xFFFFFF : 4 + data.size()) | uint32_t{type} << 24);
  if (extended) out.U32(8 + data.size());
  return out.Append(data).Take();
}

Bytes Sections(std::initializer_list<Bytes> sections) {
  ByteWriter out;
  for (const Bytes& section : sections) {
    // Padding goes before a section, so the end stays unpadded: sections of 5 and 6 bytes start at
    // 0 and 8 and make 14 bytes.
    Pad(out, 4, 0);
    out.Append(section);
  }
  return out.Take();
}

Bytes FfsFile(const Guid& name, EFI_FV_FILETYPE type, ByteSpan body, bool extended) {
  ByteWriter out;
  out.Write(name).U16(0).U8(type).U8(extended ? FFS_ATTRIB_LARGE_FILE : 0);
  out.U32((extended ? 0 : 24 + body.size()) | 0xF8U << 24);
  if (extended) out.U64(32 + body.size());
  return out.Append(body).Take();
}

Bytes FirmwareVolume(std::initializer_list<Bytes> files) {
  EFI_FIRMWARE_VOLUME_HEADER header{};
  header.Signature = header.kSignature;
  header.HeaderLength = 72;
  ByteWriter out;
  out.Write(header).Zeros(header.HeaderLength - sizeof(header));
  for (const Bytes& file : files) Pad(out.Append(file), 8, 0xFF);
  Pad(out, kBlock, 0xFF);
  // The length is known only once the files and the fill up to a whole block are in.
  out.Patch(offsetof(EFI_FIRMWARE_VOLUME_HEADER, FvLength), uint64_t{out.size()});
  return out.Take();
}

Bytes CompressedSection(uint8_t compression, ByteSpan packed) {
  return Section(EFI_SECTION_COMPRESSION,
                 ByteWriter().U32(0).U8(compression).Append(packed).bytes());
}

Bytes LzmaSection(ByteSpan sections) {
  lzma_options_lzma options;
  lzma_lzma_preset(&options, 0);
  Bytes packed(sections.size() * 2 + 1024);
  lzma_stream stream = LZMA_STREAM_INIT;
  if (lzma_alone_encoder(&stream, &options) != LZMA_OK) return {};
  stream.next_in = sections.data();
  stream.avail_in = sections.size();
  stream.next_out = packed.data();
  stream.avail_out = packed.size();
  packed.resize(lzma_code(&stream, LZMA_FINISH) == LZMA_STREAM_END ? stream.total_out : 0);
  lzma_end(&stream);
  ByteWriter sized;
  // The encoder does not know the total size in advance and marks it as unknown in its header; the
  // eight bytes at offset 5 are replaced with the real one.
  sized.Append(packed).Patch(5, uint64_t{sections.size()});
  return CompressedSection(2, sized.bytes());
}

Bytes NestedInLzma(ByteSpan inner) {
  return FirmwareVolume(
      {FfsFile(Guid{"0A0A0A0A-0000-0000-0000-000000000000"}, EFI_FV_FILETYPE_FIRMWARE_VOLUME_IMAGE,
               LzmaSection(Section(EFI_SECTION_FIRMWARE_VOLUME_IMAGE, inner)))});
}

Bytes WithCapsuleHeader(ByteSpan volumes) {
  ByteWriter out;
  out.Write(FirmwareCapsuleHeader{FirmwareCapsuleHeader::kGuid, kBlock, 0,
                                  static_cast<uint32_t>(kBlock + volumes.size()), kBlock});
  Pad(out, kBlock, 0);
  return out.Append(volumes).Take();
}

EFI_DECOMPRESS_PROTOCOL ReversingDecompressor() { return {GetInfo, Reverse}; }

}  // namespace tests
