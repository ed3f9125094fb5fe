#pragma once

#include <cstddef>
#include <cstdint>

#include "base/guid.h"
#include "uefi/types.h"

// The platform's message digests.
struct PLATFORM_HASH_PROTOCOL {
  static constexpr Guid kGuid{"5F87BA17-957D-433D-9E15-C0E7C8798899"};
  static constexpr Guid kSha256{"51AA59DE-FDF2-4EA3-BC63-875FB7842EE9"};
  static constexpr size_t kSha256Size = 32;

  void* reserved[2];
  // The digest of `count` pieces of data, taken as one message.
  EFI_STATUS(EFIAPI* Hash)
  (PLATFORM_HASH_PROTOCOL* self, const Guid* algorithm, size_t count, const uint8_t* const* pieces,
   const size_t* sizes, uint8_t* digest);
};
