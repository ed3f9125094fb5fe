#include "boot/launch/device_health.h"

#include <algorithm>

#include "boot/launch/openers.h"
#include "boot/options/device_lookup.h"
#include "uefi/driver_health.h"
#include "uefi/form_browser2.h"

namespace boot {
namespace {

// The drivers that manage the handle, and the children that they made of it.
std::vector<EFI_OPEN_PROTOCOL_INFORMATION_ENTRY> DriverOpenersOf(EFI_HANDLE handle) {
  constexpr uint32_t kByDrivers =
      EFI_OPEN_PROTOCOL_BY_DRIVER | EFI_OPEN_PROTOCOL_BY_CHILD_CONTROLLER;
  Guid** protocols = nullptr;
  size_t count = 0;
  if (IsError(Boot().ProtocolsPerHandle(handle, &protocols, &count))) return {};
  const PoolPtr<Guid*> owner(protocols);

  std::vector<EFI_OPEN_PROTOCOL_INFORMATION_ENTRY> openers;
  for (const Guid* protocol : std::span(protocols, count)) {
    for (const auto& opener : OpenersOf(handle, *protocol)) {
      if ((opener.Attributes & kByDrivers) != 0) openers.push_back(opener);
    }
  }
  return openers;
}

// Follows the drivers that opened the controller, and those that opened them, each of them once.
bool IsChildOfController(EFI_HANDLE controller, EFI_HANDLE handle) {
  std::vector<EFI_HANDLE> reached{controller};
  for (size_t i = 0; i < reached.size(); ++i) {
    for (const auto& opener : DriverOpenersOf(reached[i])) {
      if (opener.AgentHandle == handle || opener.ControllerHandle == handle) return true;
      if (std::count(reached.begin(), reached.end(), opener.AgentHandle) == 0) {
        reached.push_back(opener.AgentHandle);
      }
    }
  }
  return false;
}

bool IsHandleUnderDriverHealth(EFI_HANDLE handle) {
  const auto drivers = HandlesWith<EFI_DRIVER_HEALTH_PROTOCOL>();
  return std::any_of(drivers.begin(), drivers.end(),
                     [&](EFI_HANDLE driver) { return IsChildOfController(driver, handle); });
}

Result<EFI_DRIVER_HEALTH_STATUS> HealthOf(EFI_DRIVER_HEALTH_PROTOCOL& driver, EFI_HANDLE device) {
  EFI_DRIVER_HEALTH_STATUS health = EfiDriverHealthStatusFailed;
  TRY(driver.GetHealthStatus(&driver, device, nullptr, &health, nullptr, nullptr));
  return health;
}

}  // namespace

EFI_STATUS CheckBootDeviceHealth(const platform::DevicePath& path) {
  EFI_HANDLE device = TRY(LocateDevice(EFI_DEVICE_PATH_PROTOCOL::kGuid, path)).handle;
  if (!IsHandleUnderDriverHealth(device)) return EFI_UNSUPPORTED;
  auto* driver = TRY(RequireOn<EFI_DRIVER_HEALTH_PROTOCOL>(device));
  const EFI_DRIVER_HEALTH_STATUS before = TRY(HealthOf(*driver, device));
  TRY(Require<EFI_FORM_BROWSER2_PROTOCOL>());

  if (before == EfiDriverHealthStatusRepairRequired &&
      IsError(driver->Repair(driver, device, nullptr, nullptr))) {
    return EFI_UNSUPPORTED;
  }
  const auto after = HealthOf(*driver, device);
  return after && *after == EfiDriverHealthStatusHealthy ? EFI_SUCCESS : EFI_UNSUPPORTED;
}

}  // namespace boot
