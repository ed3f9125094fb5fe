#pragma once

#include "uefi/types.h"

inline constexpr uint64_t EFI_FILE_MODE_READ = 0x1;
inline constexpr uint64_t EFI_FILE_MODE_WRITE = 0x2;
inline constexpr uint64_t EFI_FILE_MODE_CREATE = 0x8000000000000000;

inline constexpr uint64_t EFI_FILE_READ_ONLY = 0x01;
inline constexpr uint64_t EFI_FILE_HIDDEN = 0x02;
inline constexpr uint64_t EFI_FILE_SYSTEM = 0x04;
inline constexpr uint64_t EFI_FILE_RESERVED = 0x08;
inline constexpr uint64_t EFI_FILE_DIRECTORY = 0x10;
inline constexpr uint64_t EFI_FILE_ARCHIVE = 0x20;
inline constexpr uint64_t EFI_FILE_VALID_ATTR = 0x37;

// The position that stands for the end of a file.
inline constexpr uint64_t EFI_FILE_POSITION_END = ~uint64_t{0};

struct EFI_FILE_INFO {
  static constexpr Guid kGuid{"09576E92-6D3F-11D2-8E39-00A0C969723B"};

  uint64_t Size;  // Of this record, with the whole name.
  uint64_t FileSize;
  uint64_t PhysicalSize;
  EFI_TIME CreateTime;
  EFI_TIME LastAccessTime;
  EFI_TIME ModificationTime;
  uint64_t Attribute;
  char16_t FileName[1];
};
inline constexpr size_t SIZE_OF_EFI_FILE_INFO = offsetof(EFI_FILE_INFO, FileName);
static_assert(SIZE_OF_EFI_FILE_INFO == 80);

struct EFI_FILE_SYSTEM_INFO {
  static constexpr Guid kGuid{"09576E93-6D3F-11D2-8E39-00A0C969723B"};

  uint64_t Size;  // Of this record, with the whole label.
  bool ReadOnly;
  uint64_t VolumeSize;
  uint64_t FreeSpace;
  uint32_t BlockSize;
  char16_t VolumeLabel[1];
};
inline constexpr size_t SIZE_OF_EFI_FILE_SYSTEM_INFO = offsetof(EFI_FILE_SYSTEM_INFO, VolumeLabel);
static_assert(SIZE_OF_EFI_FILE_SYSTEM_INFO == 36);

struct EFI_FILE_SYSTEM_VOLUME_LABEL {
  static constexpr Guid kGuid{"DB47D7D3-FE81-11D3-9A35-0090273FC14D"};

  char16_t VolumeLabel[1];
};

// An open file or directory. Close and Delete both end its life.
struct EFI_FILE_PROTOCOL {
  using Self = EFI_FILE_PROTOCOL;

  uint64_t Revision;
  EFI_STATUS(EFIAPI* Open)
  (Self* self, Self** opened, const char16_t* path, uint64_t mode, uint64_t attributes);
  EFI_STATUS(EFIAPI* Close)(Self* self);
  EFI_STATUS(EFIAPI* Delete)(Self* self);
  // A directory yields one EFI_FILE_INFO a call, and a size of 0 at its end.
  EFI_STATUS(EFIAPI* Read)(Self* self, size_t* size, void* buffer);
  EFI_STATUS(EFIAPI* Write)(Self* self, size_t* size, const void* buffer);
  EFI_STATUS(EFIAPI* GetPosition)(Self* self, uint64_t* position);
  EFI_STATUS(EFIAPI* SetPosition)(Self* self, uint64_t position);
  EFI_STATUS(EFIAPI* GetInfo)(Self* self, const Guid* type, size_t* size, void* buffer);
  EFI_STATUS(EFIAPI* SetInfo)(Self* self, const Guid* type, size_t size, const void* buffer);
  EFI_STATUS(EFIAPI* Flush)(Self* self);
};

struct EFI_SIMPLE_FILE_SYSTEM_PROTOCOL {
  static constexpr Guid kGuid{"964E5B22-6459-11D2-8E39-00A0C969723B"};

  uint64_t Revision;
  EFI_STATUS(EFIAPI* OpenVolume)(EFI_SIMPLE_FILE_SYSTEM_PROTOCOL* self, EFI_FILE_PROTOCOL** root);
};
