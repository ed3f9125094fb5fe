#pragma once

#include <span>

#include "board/hash/sha256.h"
#include "protocols/drive_security.h"

namespace board {

// The security feature of the simulated SATA disk, which the emulator's disk lacks. Its passwords
// outlast a reset; with a user password it starts locked.
class AtaSecurity {
 public:
  AtaSecurity();

  // Bits as in DRIVE_SECURITY_PROTOCOL, which are those of word 128 of the identify data.
  uint16_t status() const;
  bool has_password(DrivePasswordKind kind) const;
  bool locked() const { return locked_; }

  // Passwords are 32 bytes, padded with zeros. A refusal is EFI_DEVICE_ERROR.
  EFI_STATUS SetPassword(DrivePasswordKind kind, ByteSpan password);
  EFI_STATUS Unlock(DrivePasswordKind kind, ByteSpan password);
  EFI_STATUS DisablePassword(DrivePasswordKind kind, ByteSpan password);
  EFI_STATUS Freeze();

 private:
  static constexpr uint8_t kAttempts = 5;

  // Digests of the user and the master password; all zero for none.
  using Passwords = std::array<Sha256::Digest, 2>;

  static Passwords ReadPasswords();

  EFI_STATUS Verify(DrivePasswordKind kind, ByteSpan password);
  EFI_STATUS Store(DrivePasswordKind kind, const Sha256::Digest& digest);

  Passwords passwords_;
  bool locked_;
  bool frozen_ = false;
  uint8_t attempts_left_ = kAttempts;
};

AtaSecurity& SataDiskSecurity();

}  // namespace board
