#include "board/health/drive_cache.h"

#include "base/resident.h"
#include "board/board.h"
#include "board/forms/form_driver.h"
#include "board/variables/form_variables.h"
#include "generated/forms/drive_cache.h"
#include "generated/forms/drive_cache_package.h"
#include "platform/firmware/variables.h"
#include "uefi/component_name2.h"
#include "uefi/driver_health.h"

namespace board {
namespace {

namespace form = forms::drive_cache;

constexpr Guid kCacheGuid{"5C3E91A7-2D68-4F0B-9B14-E7A60D8C3F52"};
constexpr platform::VariableName kSettings{u"DriveCache", kCacheGuid};
// Stands for the index on the drive: it exists once the drive has been repaired.
constexpr platform::VariableName kIndex{u"DriveCacheIndex", kBoardVariableGuid};
constexpr uint8_t kNoMode = 0;

struct DriveCache {
  FormDriver form;
  platform::DevicePath controller_path;
  platform::DevicePath drive_path;
  EFI_HANDLE controller = nullptr;
  EFI_HANDLE drive = nullptr;
  uint8_t running_mode = kNoMode;
  std::vector<InstalledProtocol> protocols;
};

DriveCache& Cache() { return Resident<DriveCache>(); }

struct Condition {
  EFI_DRIVER_HEALTH_STATUS status;
  form::TextId message;
};

constexpr Condition kHealthy{EfiDriverHealthStatusHealthy, form::TextId::Working};

uint8_t StoredMode() { return platform::ReadVariableAs<uint8_t>(kSettings).value_or(kNoMode); }

Condition DriveCondition() {
  if (!platform::VariableExists(kIndex)) {
    return {EfiDriverHealthStatusRepairRequired, form::TextId::IndexDamaged};
  }
  if (StoredMode() == kNoMode) {
    return {EfiDriverHealthStatusConfigurationRequired, form::TextId::ModeMissing};
  }
  if (StoredMode() != Cache().running_mode) {
    return {EfiDriverHealthStatusRebootRequired, form::TextId::RestartNeeded};
  }
  return kHealthy;
}

bool Manages(EFI_HANDLE controller, EFI_HANDLE child) {
  return controller == Cache().controller && (child == nullptr || child == Cache().drive);
}

Result<EFI_DRIVER_HEALTH_HII_MESSAGE*> NewMessageList(form::TextId message) {
  const EFI_DRIVER_HEALTH_HII_MESSAGE list[] = {{Cache().form.hii_handle(), Raw(message), 0}, {}};
  PoolBuffer copy = TRY(PoolBuffer::CopyOf(BytesOf(list)));
  return reinterpret_cast<EFI_DRIVER_HEALTH_HII_MESSAGE*>(copy.Release());
}

EFI_STATUS EFIAPI GetHealthStatus(EFI_DRIVER_HEALTH_PROTOCOL* /*self*/, EFI_HANDLE controller,
                                  EFI_HANDLE child, EFI_DRIVER_HEALTH_STATUS* status,
                                  EFI_DRIVER_HEALTH_HII_MESSAGE** messages, EFI_HII_HANDLE* form) {
  if (status == nullptr) return EFI_INVALID_PARAMETER;
  if (controller == nullptr) {  // The driver as a whole is either healthy or has failed.
    const bool healthy = DriveCondition().status == EfiDriverHealthStatusHealthy;
    *status = healthy ? EfiDriverHealthStatusHealthy : EfiDriverHealthStatusFailed;
    return EFI_SUCCESS;
  }
  if (!Manages(controller, child)) return EFI_UNSUPPORTED;

  const Condition condition = child != nullptr ? DriveCondition() : kHealthy;
  *status = condition.status;
  if (messages != nullptr) *messages = NewMessageList(condition.message).value_or(nullptr);
  if (form != nullptr) {
    const bool wanted = condition.status == EfiDriverHealthStatusConfigurationRequired;
    *form = wanted ? Cache().form.hii_handle() : nullptr;
  }
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI Repair(EFI_DRIVER_HEALTH_PROTOCOL* /*self*/, EFI_HANDLE controller,
                         EFI_HANDLE child, EFI_DRIVER_HEALTH_REPAIR_NOTIFY /*notify*/) {
  if (!Manages(controller, child)) return EFI_UNSUPPORTED;
  if (child == nullptr) return EFI_SUCCESS;
  return platform::WriteVariableAs(kIndex, platform::kStoredVariable, uint8_t{1});
}

EFI_STATUS EFIAPI GetDriverName(EFI_COMPONENT_NAME2_PROTOCOL* /*self*/, const char* /*language*/,
                                const char16_t** name) {
  *name = u"Drive Cache Driver";
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI GetControllerName(EFI_COMPONENT_NAME2_PROTOCOL* /*self*/, EFI_HANDLE controller,
                                    EFI_HANDLE child, const char* /*language*/,
                                    const char16_t** name) {
  if (!Manages(controller, child)) return EFI_UNSUPPORTED;
  *name = child != nullptr ? u"Cache Drive" : u"Cache Controller";
  return EFI_SUCCESS;
}

constexpr EFI_DRIVER_HEALTH_PROTOCOL kHealth{GetHealthStatus, Repair};
constexpr EFI_COMPONENT_NAME2_PROTOCOL kNames{GetDriverName, GetControllerName, "en-US"};

template <typename Protocol>
Result<EFI_HANDLE> Install(const Protocol* interface, EFI_HANDLE handle = nullptr) {
  InstalledProtocol installed = TRY(InstalledProtocol::Install(handle, interface));
  return Cache().protocols.emplace_back(std::move(installed)).handle();
}

}  // namespace

EFI_STATUS StartDriveCache() {
  DriveCache& cache = Cache();
  TRY(CreateFormVariables(form::kVariables));
  TRY(cache.form.Register(form::kFormSetGuid, form::kPackageList, form::kVariables));
  cache.running_mode = StoredMode();

  constexpr uint32_t kDriveNumber = 0;
  cache.controller_path = AppendDevicePathNode(
      {}, platform::DeviceNode{DeviceNodeKind::HardwareVendor, BytesOf(kCacheGuid)});
  cache.drive_path = AppendDevicePathNode(cache.controller_path,
                                          {DeviceNodeKind::Controller, BytesOf(kDriveNumber)});
  cache.controller = TRY(Install(cache.controller_path.get()));
  cache.drive = TRY(Install(cache.drive_path.get()));
  EFI_HANDLE driver = TRY(Install(&kNames));
  return Install(&kHealth, driver).status();
}

}  // namespace board
