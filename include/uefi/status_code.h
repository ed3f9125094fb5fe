#pragma once

#include "uefi/types.h"

inline constexpr uint32_t EFI_PROGRESS_CODE = 0x00000001;
inline constexpr uint32_t EFI_ERROR_CODE = 0x00000002;
inline constexpr uint32_t EFI_DEBUG_CODE = 0x00000003;
inline constexpr uint32_t EFI_ERROR_MINOR = 0x40000000;
inline constexpr uint32_t EFI_ERROR_MAJOR = 0x80000000;

// The header of a report's extended data; Size bytes of the given type follow it.
struct EFI_STATUS_CODE_DATA {
  uint16_t HeaderSize;
  uint16_t Size;
  Guid Type;
};
static_assert(sizeof(EFI_STATUS_CODE_DATA) == 20);

struct EFI_STATUS_CODE_PROTOCOL {
  static constexpr Guid kGuid{"D2B2B828-0826-48A7-B3DF-983C006024F0"};

  EFI_STATUS(EFIAPI* ReportStatusCode)
  (uint32_t type, uint32_t value, uint32_t instance, const Guid* caller,
   const EFI_STATUS_CODE_DATA* data);
};
