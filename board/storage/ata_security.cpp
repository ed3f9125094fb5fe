/*
 * Keeps the password state of the simulated SATA disk and decides which security commands it
 * accepts. The passwords are stored as SHA-256 digests in a variable, with a copy in memory, while
 * the locked and frozen flags and the attempts left exist in memory only. Commands that need a
 * password go through Verify, and changes to the digests through Store.
 */
#include "board/storage/ata_security.h"

#include "base/resident.h"
#include "board/board.h"
#include "platform/firmware/variables.h"

namespace board {
namespace {

using Protocol = DRIVE_SECURITY_PROTOCOL;

constexpr platform::VariableName kPasswordsVariable{u"SataDiskPasswords", kBoardVariableGuid};

size_t SlotOf(DrivePasswordKind kind) { return kind == DrivePasswordKind::User ? 0 : 1; }

Sha256::Digest DigestOf(ByteSpan password) {
  Sha256 hash;
  hash.Add(password);
  return hash.Finish();
}

}  // namespace

// The drive's own store: what an operating system could have made, with runtime access, while it
// was absent is no password of this drive's, and goes.
AtaSecurity::Passwords AtaSecurity::ReadPasswords() {
  uint32_t attributes = 0;
  const auto stored = platform::ReadVariableAs<Passwords>(kPasswordsVariable, &attributes);
  if (stored && attributes == platform::kStoredVariable) return *stored;
  // A leftover variable with other attributes would also make later writes fail, as UEFI refuses
  // to change the attributes of an existing variable.
  if (platform::VariableExists(kPasswordsVariable)) platform::DeleteVariable(kPasswordsVariable);
  return {};
}

AtaSecurity::AtaSecurity()
    : passwords_(ReadPasswords()), locked_(has_password(DrivePasswordKind::User)) {}

uint16_t AtaSecurity::status() const {
  return Protocol::kSupported | (has_password(DrivePasswordKind::User) ? Protocol::kEnabled : 0) |
         (locked_ ? Protocol::kLocked : 0) | (frozen_ ? Protocol::kFrozen : 0) |
         (attempts_left_ == 0 ? Protocol::kAttemptsExpired : 0);
}

bool AtaSecurity::has_password(DrivePasswordKind kind) const {
  return passwords_[SlotOf(kind)] != Sha256::Digest{};
}

// A new user password does not lock the disk now; the lock comes with the next start.
EFI_STATUS AtaSecurity::SetPassword(DrivePasswordKind kind, ByteSpan password) {
  if (locked_ || frozen_) return EFI_DEVICE_ERROR;
  return Store(kind, DigestOf(password));
}

EFI_STATUS AtaSecurity::Unlock(DrivePasswordKind kind, ByteSpan password) {
  TRY(Verify(kind, password));
  locked_ = false;
  return EFI_SUCCESS;
}

// Either password switches security off, which removes the user's.
EFI_STATUS AtaSecurity::DisablePassword(DrivePasswordKind kind, ByteSpan password) {
  // Even the right password is refused while the disk is locked: Unlock has to come first.
  if (locked_) return EFI_DEVICE_ERROR;
  TRY(Verify(kind, password));
  return Store(DrivePasswordKind::User, {});
}

EFI_STATUS AtaSecurity::Freeze() {
  if (locked_) return EFI_DEVICE_ERROR;
  // Nothing here clears the flag again, so Verify and SetPassword refuse from now on.
  frozen_ = true;
  return EFI_SUCCESS;
}

EFI_STATUS AtaSecurity::Verify(DrivePasswordKind kind, ByteSpan password) {
  if (frozen_ || attempts_left_ == 0) return EFI_DEVICE_ERROR;
  if (passwords_[SlotOf(kind)] == DigestOf(password)) return EFI_SUCCESS;
  // Wrong passwords count only while locked. After five, even the right one is refused, and a
  // success does not refill the count.
  if (locked_) --attempts_left_;
  return EFI_DEVICE_ERROR;
}

EFI_STATUS AtaSecurity::Store(DrivePasswordKind kind, const Sha256::Digest& digest) {
  // Works on a copy, so that after a failed write the memory still matches the variable.
  Passwords changed = passwords_;
  changed[SlotOf(kind)] = digest;
  TRY(platform::WriteVariableAs(kPasswordsVariable, platform::kStoredVariable, changed));
  passwords_ = changed;
  return EFI_SUCCESS;
}

AtaSecurity& SataDiskSecurity() { return Resident<AtaSecurity>(); }

}  // namespace board
