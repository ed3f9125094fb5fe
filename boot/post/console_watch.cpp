#include "boot/post/console_watch.h"

#include <array>

#include "base/resident.h"
#include "boot/flow/boot_flow_state.h"
#include "boot/logo/graphics_mode.h"
#include "boot/post/post_screen.h"
#include "engine/state.h"
#include "protocols/pointer_driver.h"
#include "uefi/simple_text_input.h"
#include "uefi/simple_text_output.h"

namespace boot {
namespace {

constexpr std::array kWatchedProtocols{
    EFI_GRAPHICS_OUTPUT_PROTOCOL::kGuid, CONSOLE_CONTROL_PROTOCOL::kGuid,
    EFI_SIMPLE_TEXT_INPUT_PROTOCOL::kGuid, EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL::kGuid,
    POINTER_DRIVER_PROTOCOL::kGuid};

struct ConsoleWatch {
  std::vector<Event> events;
  bool input_seen = false;
  bool screen_started = false;
};

// On some platforms one handle carries the whole console, and the keyboard driver publishes its
// key codes there.
void PreferCombinedConsoleHandle() {
  EFI_SYSTEM_TABLE& system = System();
  if (system.ConsoleInHandle == system.ConsoleOutHandle ||
      !HasProtocol(system.ConsoleOutHandle, EFI_SIMPLE_TEXT_INPUT_PROTOCOL::kGuid)) {
    return;
  }
  system.ConsoleInHandle = system.ConsoleOutHandle;
  system.Hdr.CRC32 = 0;
  Boot().CalculateCrc32(&system, system.Hdr.HeaderSize, &system.Hdr.CRC32);
}

bool ConsolesArePresent() {
  return FindGraphicsOutput() != nullptr && Locate<CONSOLE_CONTROL_PROTOCOL>() != nullptr &&
         Locate<EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL>() != nullptr;
}

void EFIAPI ConsoleNotifyCallback(EFI_EVENT /*event*/, void* /*context*/) {
  if (engine::State().post_state > PostState::BootFlow) return;
  ConsoleWatch& watch = Resident<ConsoleWatch>();
  const bool has_input = System().ConIn != nullptr;
  if (has_input && !std::exchange(watch.input_seen, true)) PreferCombinedConsoleHandle();

  if (!ConsolesArePresent()) return;
  if (FlowState().console_control == nullptr) InitPostScreen();
  if (has_input && !std::exchange(watch.screen_started, true)) StartPostScreen();
}

void EFIAPI OnGraphicsOutput(EFI_EVENT /*event*/, void* /*context*/) { FindGraphicsOutput(); }

}  // namespace

EFI_STATUS RegisterConsoleNotifications() {
  std::vector<Event>& events = Resident<ConsoleWatch>().events;
  events.push_back(TRY(Event::OnProtocol(EFI_GRAPHICS_OUTPUT_PROTOCOL::kGuid, OnGraphicsOutput)));
  for (const Guid& protocol : kWatchedProtocols) {
    if (auto event = Event::OnProtocol(protocol, ConsoleNotifyCallback))
      events.push_back(std::move(*event));
  }
  // For the consoles that are there already.
  events.back().Signal();
  return EFI_SUCCESS;
}

}  // namespace boot
