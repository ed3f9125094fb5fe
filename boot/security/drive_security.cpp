#include "boot/security/drive_security.h"

#include <algorithm>

#include "base/resident.h"
#include "engine/hii/strings.h"
#include "engine/links.h"
#include "engine/message_box.h"
#include "engine/model/control_record.h"
#include "engine/state.h"
#include "engine/variables/question_value.h"
#include "engine/variables/variable_cache.h"
#include "generated/string_ids.h"
#include "platform/firmware/device_path.h"
#include "platform/firmware/variables.h"
#include "platform/text/format.h"
#include "platform/text/strings.h"
#include "uefi/disk_info.h"

namespace boot {
namespace {

using Security = DRIVE_SECURITY_PROTOCOL;
using engine::EngineVariable;

constexpr size_t kMaxNameLength = 60;

struct SecuredDrives {
  std::vector<EFI_HANDLE> handles;  // Those that the records were made from.
  std::vector<HddDriveRecord> records;
  uint16_t count = 0;  // The drives' drivers read it.
  size_t current = 0;
  bool frozen = false;
};

SecuredDrives& Drives() { return Resident<SecuredDrives>(); }

// A password in the form in which drives hold it, wiped at the end of its scope.
struct TypedPassword {
  explicit TypedPassword(std::u16string_view text) {
    text = text.substr(0, kMaxDrivePasswordLength);
    std::transform(text.begin(), text.end(), ascii.begin(),
                   [](char16_t c) { return static_cast<char>(platform::ToUpper(c)); });
  }
  ~TypedPassword() { Wipe(MutableBytesOf(ascii)); }

  DrivePassword ascii{};
};

Result<uint16_t> ReadStatus(Security& security) {
  uint16_t status = 0;
  TRY(security.ReadStatus(&security, &status));
  return status;
}

Result<std::u16string> NameDrive(EFI_HANDLE handle, DriveBusKind kind, size_t position,
                                 const std::u16string& model) {
  if (kind == DriveBusKind::ByModel) return model;
  if (kind != DriveBusKind::ByPort) {
    return platform::WideSPrint(u"%s%d:%s", engine::GetEngineString(StringId::DriveNamePrefix),
                                position, model);
  }
  auto* disk = TRY(RequireOn<EFI_DISK_INFO_PROTOCOL>(handle));
  uint32_t port = 0;
  uint32_t device = 0;
  TRY(disk->WhichIde(disk, &port, &device));
  return platform::WideSPrint(u"%s%d:%s", u"P", port, model);
}

Result<HddDriveRecord> MakeRecord(EFI_HANDLE handle, size_t position) {
  Security* security = TRY(RequireOn<Security>(handle));
  if (!platform::DevicePath::Of(handle).Has(DeviceNodeKind::Pci)) return Error(EFI_UNSUPPORTED);
  const std::u16string model(platform::Trim(platform::Ucs2Field(BytesOf(security->model))));
  const std::u16string name = TRY(NameDrive(handle, security->bus_kind, position, model));
  const uint16_t status = TRY(ReadStatus(*security));
  return HddDriveRecord{
      .security = security,
      .strings = engine::State().hii_handle,
      .model = engine::AddStringAllLanguages(engine::OwnStrings(), model),
      .name = engine::AddStringAllLanguages(engine::OwnStrings(), name.substr(0, kMaxNameLength)),
      .locked = (status & Security::kLocked) != 0,
      .handle = handle};
}

void RebuildRecords(SecuredDrives& drives) {
  std::vector<HddDriveRecord> old = std::exchange(drives.records, {});
  // Never reallocated below, which would leave passwords behind in freed memory.
  drives.records.reserve(drives.handles.size());
  for (EFI_HANDLE handle : drives.handles) {
    const auto known = std::find_if(old.begin(), old.end(), [&](const HddDriveRecord& record) {
      return record.handle == handle;
    });
    if (known != old.end()) {
      drives.records.push_back(*known);
    } else if (const auto record = MakeRecord(handle, drives.records.size())) {
      drives.records.push_back(*record);
    }
  }
  for (HddDriveRecord& record : old) Wipe(MutableBytesOf(record.password));

  drives.count = drives.records.size();
  for (const HddDriveRecord& record : drives.records) {
    record.security->drive_count = &drives.count;
    record.security->drives = drives.records.data();
  }
}

DrivePasswordKind KindOf(const engine::ControlRecord& question) {
  return question.offset == offsetof(HddSecurityStatus, user_password) ? DrivePasswordKind::User
                                                                       : DrivePasswordKind::Master;
}

Result<HddSecurityStatus> CachedStatus() {
  const auto cached = engine::GetCachedVariableCopy(EngineVariable::DriveSecurity);
  if (!cached) return Error(EFI_NOT_FOUND);
  return ReadAt<HddSecurityStatus>(*cached);
}

EFI_STATUS StoreStatus(const HddSecurityStatus& status) {
  return platform::WriteVariableAs(platform::kVariableOf<HddSecurityStatus>,
                                   platform::kVolatileVariable, status);
}

}  // namespace

std::span<HddDriveRecord> EnumerateSecuredDrives() {
  SecuredDrives& drives = Drives();
  std::vector<EFI_HANDLE> handles = HandlesWith<Security>();
  if (handles != drives.handles || drives.records.empty()) {
    drives.handles = std::move(handles);
    RebuildRecords(drives);
  }
  return drives.records;
}

HddDriveRecord* GetDriveRecord(size_t index) {
  if (Drives().records.empty()) EnumerateSecuredDrives();
  return index < Drives().records.size() ? &Drives().records[index] : nullptr;
}

void ReadHddSecurityStatus(HddSecurityStatus& status, size_t index) {
  const HddDriveRecord* drive = GetDriveRecord(index);
  if (drive == nullptr) return;
  Drives().current = index;

  if (const auto bits = ReadStatus(*drive->security)) {
    status.supported = (*bits & Security::kSupported) != 0;
    status.enabled = (*bits & Security::kEnabled) != 0;
    status.locked = (*bits & Security::kLocked) != 0;
    status.frozen = (*bits & Security::kFrozen) != 0;
  }
  uint32_t flags = 0;
  if (!IsError(drive->security->ReadPasswordFlags(drive->security, &flags))) {
    status.user_password_set = (flags & Security::kUserPasswordSet) != 0;
    status.master_password_set = (flags & Security::kMasterPasswordSet) != 0;
  }
  status.show_master =
      status.locked != 0 || drive->unlocked_with_master || status.user_password_set == 0;
}

EFI_STRING_ID RefreshHddSecurityVariable(size_t index) {
  if (auto status = platform::ReadRecordVariable<HddSecurityStatus>()) {
    ReadHddSecurityStatus(*status, index);
    StoreStatus(*status);
  }
  const HddDriveRecord* drive = GetDriveRecord(index);
  return drive != nullptr ? drive->name : 0;
}

void RefreshHddSecurityStatus() {
  auto status = CachedStatus();
  if (!status) return;
  ReadHddSecurityStatus(*status, Drives().current);
  engine::SetQuestionValue(EngineVariable::DriveSecurity, 0, BytesOf(*status));
  engine::RequestTextRedraw();
}

EFI_STATUS PublishDriveCount() { return StoreStatus({.drive_count = Drives().count}); }

EFI_STATUS UnlockDrive(std::u16string_view text, HddDriveRecord& drive, DrivePasswordKind kind) {
  const TypedPassword password(text);
  if (IsError(drive.security->Unlock(drive.security, kind, password.ascii.data())))
    return EFI_ACCESS_DENIED;
  drive.password = password.ascii;
  drive.locked = false;
  if (kind == DrivePasswordKind::Master) drive.unlocked_with_master = true;
  return EFI_SUCCESS;
}

bool SetDrivePassword(size_t index, std::u16string_view text, DrivePasswordKind kind) {
  const HddDriveRecord* drive = GetDriveRecord(index);
  if (drive == nullptr) {
    static_cast<void>(
        engine::ShowPostMessageBox(engine::GetEngineString(StringId::Error),
                                   engine::GetEngineString(StringId::DrivePasswordUnsupported)));
    return false;
  }
  Security& security = *drive->security;
  const auto status = ReadStatus(security);
  if (!status) return false;
  // A locked drive takes no password command at all, so the user must know to unlock it first.
  if ((*status & Security::kLocked) != 0) {
    static_cast<void>(
        engine::ShowPostMessageBox(engine::GetEngineString(StringId::Error),
                                   engine::GetEngineString(StringId::DriveLockedUnlockFirst)));
    return false;
  }
  if (text.empty())
    return !IsError(security.DisablePassword(&security, kind, drive->password.data()));
  return !IsError(security.SetPassword(&security, kind, TypedPassword(text).ascii.data(), 0));
}

EFI_STATUS HddPasswordCheck(const engine::ControlRecord& question, std::u16string_view text,
                            PasswordTrial trial) {
  HddDriveRecord* drive = GetDriveRecord(Drives().current);
  if (drive == nullptr) return EFI_NOT_FOUND;
  const HddSecurityStatus status = TRY(CachedStatus());
  const DrivePasswordKind kind = KindOf(question);
  if (status.enabled == 0 || (kind == DrivePasswordKind::Master && status.master_password_set == 0))
    return EFI_UNSUPPORTED;
  if (trial == PasswordTrial::Unlock && IsError(UnlockDrive(text, *drive, kind)))
    return EFI_UNSUPPORTED;
  return EFI_SUCCESS;
}

EFI_STATUS CommitHddPassword(const engine::ControlRecord& question, std::u16string_view text) {
  if (question.variable != EngineVariable::DriveSecurity) return EFI_UNSUPPORTED;
  return SetDrivePassword(Drives().current, text, KindOf(question)) ? EFI_SUCCESS
                                                                    : EFI_DEVICE_ERROR;
}

void FreezeDrives() {
  if (Drives().frozen) return;
  for (const HddDriveRecord& drive : EnumerateSecuredDrives()) {
    if (!IsError(drive.security->Freeze(drive.security))) Drives().frozen = true;
  }
}

bool DrivesFrozen() { return Drives().frozen; }

}  // namespace boot
