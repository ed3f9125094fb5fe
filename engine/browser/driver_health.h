#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "uefi/driver_health.h"
#include "uefi/types.h"

// The pages that show how the drivers with the driver health protocol are doing.
namespace engine {

struct ControlRecord;

struct DriverHealthNode {
  EFI_HANDLE controller = nullptr;
  EFI_HANDLE child = nullptr;  // Null for the controller itself.
  EFI_DRIVER_HEALTH_STATUS status = EfiDriverHealthStatusHealthy;
};

// Name and health of the n-th driver; nothing when there are fewer.
std::optional<std::u16string> GetDriverHealthLine(size_t driver);

// Chooses the n-th driver, lists its controllers and publishes their number for the forms.
EFI_STATUS RebuildDriverHealthList(size_t driver);

// Name and health of the n-th of them, asked of the driver afresh.
std::optional<std::u16string> GetControllerHealthLine(size_t node);

// Does what the n-th controller's health calls for: shows messages, repairs, reconnects, reboots,
// or makes the driver's configuration form the destination of `control`.
void RunDriverHealthAction(ControlRecord& control, size_t node);

}  // namespace engine
