#include "board/board.h"

#include "base/resident.h"
#include "board/boot_manager/boot_manager.h"
#include "board/console/key_codes.h"
#include "board/console/pointer.h"
#include "board/console/text_console.h"
#include "board/diagnostics/progress_log.h"
#include "board/flash/update_policy.h"
#include "board/forms/board_forms.h"
#include "board/hardware/hardware_bus.h"
#include "board/hash/hash_service.h"
#include "board/health/drive_cache.h"
#include "board/images/image_resources.h"
#include "board/legacy/shadow_ram.h"
#include "board/memory/memory_controller.h"
#include "board/memory/modules.h"
#include "board/policy/cmos.h"
#include "board/policy/platform_hooks.h"
#include "board/policy/policies.h"
#include "board/processor/identity.h"
#include "board/processor/operating_point.h"
#include "board/processor/tuning_driver.h"
#include "board/raid/raid_driver.h"
#include "board/sensors/fan_controller.h"
#include "board/sensors/fan_firmware.h"
#include "board/sensors/sensors.h"
#include "board/service.h"
#include "board/variables/languages.h"

namespace board {
namespace {

// In starting order. Services that need connected devices are in boot_manager.cpp.
// clang-format off
constexpr Service kServices[] = {
    {"hardware bus", StartHardwareBus},
    {"progress log", StartProgressLog},
    {"console font", StartConsoleFont},
    {"key codes", StartKeyCodes},
    {"pointer", StartPointer},
    {"CMOS", StartCmos},
    {"shadow RAM", StartShadowRam},
    {"hashing", StartHashService},
    {"policies", StartPolicies},
    {"platform hooks", StartPlatformHooks},
    {"image resources", StartImageResources},
    {"flash update", StartFlashUpdate},
    {"image verification", StartImageVerification},
    {"languages", StartLanguages},
    {"forms", StartForms},
    {"processor", StartProcessorIdentity},
    {"operating point", StartOperatingPoint},
    {"tuning driver", StartTuningDriver},
    {"memory modules", StartMemoryModules},
    {"memory controller", StartMemoryController},
    {"fan controller", StartFanController},
    {"fan firmware", StartFanFirmware},
    {"sensors", StartSensors},
    {"drive cache", StartDriveCache},
    {"RAID driver", StartRaidDriver},
    {"boot manager", StartBootManager},
};
// clang-format on

struct Board {
  EFI_HANDLE image = nullptr;
  std::vector<InstalledProtocol> protocols;
};

}  // namespace

EFI_STATUS Entry(EFI_HANDLE image) {
  Resident<Board>().image = image;
  StartServices(kServices);
  return EFI_SUCCESS;
}

EFI_HANDLE ImageHandle() { return Resident<Board>().image; }

Result<EFI_HANDLE> Publish(const Guid& guid, void* interface, EFI_HANDLE handle) {
  InstalledProtocol installed = TRY(InstalledProtocol::Install(handle, guid, interface));
  return Resident<Board>().protocols.emplace_back(std::move(installed)).handle();
}

}  // namespace board
