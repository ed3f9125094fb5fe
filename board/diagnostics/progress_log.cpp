/*
 * Writes the boot's progress to the debug port from two sources. An event for each stage's GUID
 * logs the stage name and, if a pool limit was asked for, the pool's figures. Status codes come
 * through the firmware's router, or, where there is none, through a status code protocol that is
 * published here. The events live in the resident log, and the listener is taken off the router
 * when boot services end.
 */
#include "board/diagnostics/progress_log.h"

#include "base/resident.h"
#include "board/board.h"
#include "board/diagnostics/debug_log.h"
#include "board/diagnostics/response_probe.h"
#include "platform/firmware/signals.h"
#include "platform/hardware/hardware.h"
#include "platform/text/strings.h"
#include "protocols/boot_stages.h"
#include "uefi/status_code_router.h"

namespace board {
namespace {

struct Stage {
  const char* name;
  Guid guid;
};

// Needs static storage, as the events keep pointers to these entries as their context.
constexpr Stage kStages[] = {
    {"notices", kNoticesStage},
    {"wait-begins", kWaitBeginsStage},
    {"wait-ends", kWaitEndsStage},
    {"setup-entry", kSetupEntryStage},
    {"setup-left", kSetupLeftStage},
    {"before-boot", kBeforeBootStage},
    {"after-boot", kAfterBootStage},
    {"first-launch-returned", kFirstLaunchReturnedStage},
    {"default-media-failed", kDefaultMediaFailedStage},
    {"prompt-begins", kPromptBeginsStage},
    {"user-accepted", kUserAcceptedStage},
    {"administrator-accepted", kAdministratorAcceptedStage},
    {"all-attempts-failed", kAllAttemptsFailedStage},
    {"prompt-ends", kPromptEndsStage},
    {"drive-prompt-begins", kDrivePromptBeginsStage},
    {"drive-prompt-ends", kDrivePromptEndsStage},
    {"after-discard", kAfterDiscardStage},
    {"defaults-loaded", kDefaultsLoadedStage},
    {"before-save", kBeforeSaveStage},
    {"boot-order-changed", kBootOrderChangedStage},
    {"after-save", kAfterSaveStage},
};

void EFIAPI OnStage(EFI_EVENT /*event*/, void* stage) {
  Log(u"stage %a", static_cast<const Stage*>(stage)->name);
  if (const auto* pool = Locate<DriverPoolUse>(kPoolLimitRequest)) {
    // The figures are unsigned, so a pool that has shrunk below its size at the limit's start must
    // give 0: 800 held against 1000 would otherwise wrap to a huge number.
    const uint64_t above =
        pool->bytes > pool->held_at_limit ? pool->bytes - pool->held_at_limit : 0;
    Log(u"debug pool %ld held, %ld above the limit's start, %ld at most, %ld refused", pool->bytes,
        above, pool->peak, pool->refused);
  }
}

EFI_STATUS EFIAPI OnStatusCode(uint32_t type, uint32_t value, uint32_t /*instance*/,
                               const Guid* caller, const EFI_STATUS_CODE_DATA* data) {
  // The platform's own drivers name themselves; the setup driver does not.
  if (caller != nullptr) return EFI_SUCCESS;
  // The text follows a 32-bit value, so a payload of four bytes or fewer has no text and is logged
  // as a plain status code.
  if (data != nullptr && data->Type == platform::kDebugTextGuid && data->Size > sizeof(uint32_t)) {
    const ByteSpan payload(reinterpret_cast<const uint8_t*>(data) + data->HeaderSize, data->Size);
    std::string text = platform::AsciiField(payload.subspan(sizeof(uint32_t)));
    // LogLine adds a newline of its own, and a second one would leave an empty line in the log.
    if (text.ends_with('\n')) text.pop_back();
    Log(u"debug %a", text);
  } else {
    Log(u"status %08X %08X", type, value);
  }
  return EFI_SUCCESS;
}

// The router outlives boot services; the listener does not.
void EFIAPI StopListening(EFI_EVENT /*event*/, void* router) {
  static_cast<EFI_RSC_HANDLER_PROTOCOL*>(router)->Unregister(OnStatusCode);
  // Writes to the port directly because Log builds strings, and memory must not be allocated while
  // boot services are being shut down.
  for (const char c : std::string_view("exit boot services\n")) platform::WritePort8(kDebugPort, c);
}

struct ProgressLog {
  EFI_STATUS_CODE_PROTOCOL reporter{OnStatusCode};
  std::vector<Event> events;
};

}  // namespace

EFI_STATUS StartProgressLog() {
  ProgressLog& log = Resident<ProgressLog>();
  for (const Stage& stage : kStages) {
    // The cast only fits the event's untyped context; OnStage reads the entry as const again.
    log.events.push_back(TRY(Event::OnProtocol(stage.guid, OnStage, const_cast<Stage*>(&stage))));
  }

  auto* router = Locate<EFI_RSC_HANDLER_PROTOCOL>();
  if (router == nullptr) return Publish(&log.reporter).status();
  // Created before the handler is registered, so if it fails, no handler is left behind without a
  // way to be removed.
  log.events.push_back(
      TRY(Event::Create(EVT_SIGNAL_EXIT_BOOT_SERVICES, TPL_NOTIFY, StopListening, router)));
  // At this level the router calls the handler at once and does not defer it to an event, so the
  // lines keep the order in which the codes were reported.
  return router->Register(OnStatusCode, TPL_HIGH_LEVEL);
}

}  // namespace board
