#pragma once

#include "uefi/types.h"

enum class AtaCommand : uint8_t {
  IdentifyDevice = 0xEC,
  SecuritySetPassword = 0xF1,
  SecurityUnlock = 0xF2,
  SecurityErasePrepare = 0xF3,
  SecurityEraseUnit = 0xF4,
  SecurityFreezeLock = 0xF5,
  SecurityDisablePassword = 0xF6,
};

// The data of the security commands that take a password.
struct AtaPasswordBlock {
  static constexpr uint16_t kMasterPassword = 0x0001;

  uint16_t control;
  uint8_t password[32];
  uint8_t reserved[478];
};
static_assert(sizeof(AtaPasswordBlock) == 512);

// Words of the answer to IDENTIFY DEVICE.
namespace ata_word {
inline constexpr size_t kEraseTime = 89;  // The low byte counts two minutes each.
inline constexpr size_t kSecurity = 128;
inline constexpr size_t kRotationRate = 217;
}  // namespace ata_word

inline constexpr uint16_t kAtaSolidState = 1;

namespace ata_security {
inline constexpr uint16_t kSupported = 0x01;
inline constexpr uint16_t kEnabled = 0x02;
inline constexpr uint16_t kLocked = 0x04;
inline constexpr uint16_t kFrozen = 0x08;
}  // namespace ata_security
