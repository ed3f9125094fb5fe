#pragma once

#include <initializer_list>

#include "base/bytes.h"
#include "base/guid.h"
#include "uefi/decompress.h"
#include "uefi/firmware_volume2.h"

// Builds firmware images for tests.
namespace tests {

// With `extended`, the size is written in the form for 16 MiB and more.
Bytes Section(EFI_SECTION_TYPE type, ByteSpan data, bool extended = false);
Bytes Sections(std::initializer_list<Bytes> sections);
Bytes FfsFile(const Guid& name, EFI_FV_FILETYPE type, ByteSpan body, bool extended = false);
// Of a multiple of 4096 bytes.
Bytes FirmwareVolume(std::initializer_list<Bytes> files);

Bytes CompressedSection(uint8_t compression, ByteSpan packed);
Bytes LzmaSection(ByteSpan sections);
// A volume whose only file holds `inner` in an LZMA section.
Bytes NestedInLzma(ByteSpan inner);
// The capsule header, and the volumes 4096 bytes in.
Bytes WithCapsuleHeader(ByteSpan volumes);

// Its "standard compression" is the bytes in reverse order.
EFI_DECOMPRESS_PROTOCOL ReversingDecompressor();

}  // namespace tests
