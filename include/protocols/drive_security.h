#pragma once

#include <array>

#include "uefi/types.h"

enum class DrivePasswordKind : uint16_t { User = 0, Master = 1 };

// Upper-case ASCII, padded with zeros.
inline constexpr size_t kMaxDrivePasswordLength = 32;
using DrivePassword = std::array<char, kMaxDrivePasswordLength + 1>;

// How the setup driver names a drive. Any other value numbers the drives in handle order.
enum class DriveBusKind : uint32_t { Numbered = 0, ByPort = 1, ByModel = 2 };

struct DRIVE_SECURITY_PROTOCOL;

// What the setup driver knows of one drive. The drive's own driver may read it.
struct HddDriveRecord {
  DRIVE_SECURITY_PROTOCOL* security = nullptr;
  EFI_HII_HANDLE strings = nullptr;
  EFI_STRING_ID model = 0;
  EFI_STRING_ID name = 0;
  bool locked = false;
  bool unlocked_with_master = false;
  bool prompted = false;
  DrivePassword password{};  // The one that last unlocked the drive. It is never stored.
  EFI_HANDLE handle = nullptr;
};
static_assert(sizeof(HddDriveRecord) == 64);

// ATA-style security of one drive, on that drive's handle.
struct DRIVE_SECURITY_PROTOCOL {
  static constexpr Guid kGuid{"F4F63529-281E-4040-A313-C1D6766384BE"};
  using Self = DRIVE_SECURITY_PROTOCOL;

  // Bits of the status.
  static constexpr uint16_t kSupported = 0x01;
  static constexpr uint16_t kEnabled = 0x02;
  static constexpr uint16_t kLocked = 0x04;
  static constexpr uint16_t kFrozen = 0x08;
  static constexpr uint16_t kAttemptsExpired = 0x10;
  // Bits of the password flags.
  static constexpr uint32_t kMasterPasswordSet = 1 << 16;
  static constexpr uint32_t kUserPasswordSet = 1 << 17;

  EFI_STATUS(EFIAPI* ReadStatus)(Self* self, uint16_t* status);
  EFI_STATUS(EFIAPI* SetPassword)
  (Self* self, DrivePasswordKind kind, const char* password, uint16_t reserved);
  EFI_STATUS(EFIAPI* Unlock)(Self* self, DrivePasswordKind kind, const char* password);
  EFI_STATUS(EFIAPI* DisablePassword)(Self* self, DrivePasswordKind kind, const char* password);
  // Refuses every change of the security state until the power goes off.
  EFI_STATUS(EFIAPI* Freeze)(Self* self);
  void* Unused6;
  EFI_STATUS(EFIAPI* ReadPasswordFlags)(Self* self, uint32_t* flags);

  DriveBusKind bus_kind;
  char16_t model[40];  // Padded with blanks.
  // Set by the setup driver.
  const uint16_t* drive_count;
  const HddDriveRecord* drives;
};

// Installed when drives have arrived that the setup driver should look at.
inline constexpr Guid kSecurityStartGuid{"AD77AE29-4C20-4FDD-8504-8176619B676A"};
// The setup driver's answers: on each of those handles, and once more after every scan.
inline constexpr Guid kSecurityHandledGuid{"1FD29BE6-70D0-42A4-A6E7-E5D10E6AC376"};
inline constexpr Guid kSecurityScanDoneGuid{"6DE538E4-E391-4881-806C-C8F966FBEE35"};

// The variable through which the forms see the state of the drive that the user has chosen.
struct HddSecurityStatus {
  static constexpr Guid kGuid{"3DD0DE67-02D7-4129-914A-9F377CC34B0D"};
  static constexpr char16_t kName[] = u"IDESecDev";

  uint16_t drive_count;
  uint16_t supported;
  uint16_t enabled;
  uint16_t locked;
  uint16_t frozen;
  uint16_t user_password_set;
  uint16_t master_password_set;
  uint16_t show_master;
  // Only a place for the password questions: no password is kept here.
  char16_t user_password[32];
  char16_t master_password[32];
};
static_assert(sizeof(HddSecurityStatus) == 144);
