#pragma once

#include "uefi/firmware_volume2.h"
#include "uefi/types.h"

// How firmware volumes, their files and the files' sections are laid out in an image.

struct [[gnu::packed]] EFI_FIRMWARE_VOLUME_HEADER {
  static constexpr uint32_t kSignature = 0x4856465F;  // "_FVH"

  uint8_t ZeroVector[16];
  Guid FileSystemGuid;
  uint64_t FvLength;
  uint32_t Signature;
  uint32_t Attributes;
  uint16_t HeaderLength;  // With the block map that follows.
  uint16_t Checksum;
  uint16_t ExtHeaderOffset;
  uint8_t Reserved;
  uint8_t Revision;
};
static_assert(sizeof(EFI_FIRMWARE_VOLUME_HEADER) == 56);

struct [[gnu::packed]] EFI_FIRMWARE_VOLUME_EXT_HEADER {
  Guid FvName;
  uint32_t ExtHeaderSize;
};

// A large file has a 64-bit size behind this header.
inline constexpr uint8_t FFS_ATTRIB_LARGE_FILE = 0x01;

struct [[gnu::packed]] EFI_FFS_FILE_HEADER {
  Guid Name;
  uint16_t IntegrityCheck;
  EFI_FV_FILETYPE Type;
  uint8_t Attributes;
  uint32_t Size : 24;
  uint32_t State : 8;
};
static_assert(sizeof(EFI_FFS_FILE_HEADER) == 24);

struct [[gnu::packed]] EFI_COMMON_SECTION_HEADER {
  // In place of a size: a 32-bit one follows this header.
  static constexpr uint32_t kExtendedSize = 0xFFFFFF;

  uint32_t Size : 24;
  uint32_t Type : 8;
};
static_assert(sizeof(EFI_COMMON_SECTION_HEADER) == 4);

inline constexpr uint8_t EFI_NOT_COMPRESSED = 0;
inline constexpr uint8_t EFI_STANDARD_COMPRESSION = 1;

// These two follow the common header.
struct [[gnu::packed]] EFI_COMPRESSION_SECTION {
  uint32_t UncompressedLength;
  uint8_t CompressionType;
};

struct [[gnu::packed]] EFI_GUID_DEFINED_SECTION {
  Guid SectionDefinitionGuid;
  uint16_t DataOffset;  // From the start of the common header.
  uint16_t Attributes;
};
