#pragma once

#include "uefi/types.h"

// The texts are ASCII, and terminated unless they fill their field.
struct FirmwareIdentity {
  char model[32];
  char version_major[4];
  char version_minor[4];
  char date[12];  // mm/dd/yyyy
};
static_assert(sizeof(FirmwareIdentity) == 52);

struct [[gnu::packed]] FlashInformation {
  // The running firmware, until Check has accepted an image: then that image.
  FirmwareIdentity firmware;
  uint32_t* options;
  // Holds the whole of the work after Check, and counts down to 0 during Flash.
  uint32_t* remaining_work;
  // Why Flash failed.
  char error[128];
};

// Writes the firmware's flash. The running firmware has an instance, and every firmware image
// carries a driver that installs its own, because only the image knows how it has to be written.
struct FLASH_UPDATE_PROTOCOL {
  static constexpr Guid kGuid{"87D4C966-0B3D-486B-8D53-E5D1C9D82E40"};
  // The firmware file of that driver.
  static constexpr Guid kDriverFile{"97AF1D95-203C-42DE-8D6B-D13EB7E5A55A"};
  static constexpr uint32_t kUpdateOptions = 0x40101;
  // About how often the progress callback wants to be called.
  static constexpr size_t kProgressSteps = 16;
  using Progress = void(EFIAPI*)();
  // Both take the image's length from the image itself, and return 0 for success.
  using Operation = uint64_t(EFIAPI*)(const void* image, Progress progress, size_t steps);

  uint64_t Revision;
  FlashInformation* Information;
  Operation Flash;
  Operation Check;
};

// What a firmware image begins with when it travels as a file or in a capsule.
struct [[gnu::packed]] FirmwareCapsuleHeader {
  static constexpr Guid kGuid{"4A3CA68B-7723-48FB-803D-578CC1FEC44D"};

  Guid guid;
  uint32_t header_size;
  uint32_t flags;
  uint32_t capsule_size;  // With this header.
  uint16_t image_offset;
};
static_assert(sizeof(FirmwareCapsuleHeader) == 30);
