#pragma once

// Drives with a password of their own. The platform's driver carries the commands out.

#include <span>
#include <string_view>

#include "protocols/drive_security.h"

namespace engine {
struct ControlRecord;
}

namespace boot {

// One record for each secured drive. They stay where they are until a drive comes or goes.
std::span<HddDriveRecord> EnumerateSecuredDrives();

// Null past the last drive.
HddDriveRecord* GetDriveRecord(size_t index);

// Makes the drive the current one, which the password questions then concern, and fills in its
// state.
void ReadHddSecurityStatus(HddSecurityStatus& status, size_t index);

// Does that for the stored IDESecDev, and returns the drive's name among the driver's strings.
EFI_STRING_ID RefreshHddSecurityVariable(size_t index);

// Brings the cached IDESecDev up to date with the current drive.
void RefreshHddSecurityStatus();

// Stores IDESecDev as the number of drives, followed by zeros.
EFI_STATUS PublishDriveCount();

// EFI_ACCESS_DENIED when the drive refuses the password.
EFI_STATUS UnlockDrive(std::u16string_view text, HddDriveRecord& drive, DrivePasswordKind kind);

// An empty text removes the password. Returns whether the drive accepted the change.
bool SetDrivePassword(size_t index, std::u16string_view text, DrivePasswordKind kind);

enum class PasswordTrial : bool { OnlyWhetherSet, Unlock };

// For a drive-password question of the current drive: EFI_UNSUPPORTED when that password is not
// set, or when it is tried and the text is wrong.
EFI_STATUS HddPasswordCheck(const engine::ControlRecord& question, std::u16string_view text,
                            PasswordTrial trial);

// EFI_UNSUPPORTED when this is no drive-password question, so that the caller stores the text.
// After any other result, success or not, the text must not be stored.
EFI_STATUS CommitHddPassword(const engine::ControlRecord& question, std::u16string_view text);

// Before a loader starts, so that no program can set a password behind the user's back.
void FreezeDrives();
bool DrivesFrozen();

}  // namespace boot
