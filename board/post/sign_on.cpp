#include "board/post/sign_on.h"

#include "base/resident.h"
#include "platform/firmware/variables.h"
#include "protocols/boot_stages.h"
#include "protocols/post_manager.h"
#include "protocols/post_timeout.h"
#include "uefi/graphics_output.h"

namespace board {
namespace {

constexpr const char16_t* kSignOnLines[] = {
    u"Kesto Reference Board",
    u"",
    u"Press DEL or F2 to run Setup",
    u"Press F8 for the boot menu",
};

constexpr size_t kBarWidth = 300;
constexpr size_t kBarHeight = 8;
constexpr size_t kBarDistanceFromBottom = 110;
constexpr size_t kBarSteps = 50;

struct Countdown {
  uint16_t seconds = 0;
  Event begins;
  Event ends;
  Event tick;
};

void EFIAPI Advance(EFI_EVENT /*event*/, void* /*context*/) {
  Locate<POST_MANAGER_PROTOCOL>()->AdvanceProgressBar();
}

void EFIAPI Begin(EFI_EVENT /*event*/, void* /*context*/) {
  Countdown& countdown = Resident<Countdown>();
  countdown.tick =
      Event::Timer(TimerPeriodic, Seconds(countdown.seconds) / kBarSteps, Advance).value_or({});
}

void EFIAPI End(EFI_EVENT /*event*/, void* /*context*/) { Resident<Countdown>() = {}; }

EFI_STATUS StartCountdown(const POST_MANAGER_PROTOCOL& post_manager) {
  Countdown& countdown = Resident<Countdown>();
  countdown.seconds = platform::ReadRecordVariable<PostTimeout>().value_or({}).seconds;
  const auto* graphics = Locate<EFI_GRAPHICS_OUTPUT_PROTOCOL>();
  if (graphics == nullptr || countdown.seconds == 0 || countdown.seconds == PostTimeout::kForever)
    return EFI_SUCCESS;

  // Placed for the screen in use; the post manager moves it when the logo's screen comes in
  // another mode.
  const size_t width = graphics->Mode->Info->HorizontalResolution;
  const size_t height = graphics->Mode->Info->VerticalResolution;
  TRY(post_manager.InitProgressBar((width - kBarWidth) / 2, height - kBarDistanceFromBottom,
                                   kBarWidth, kBarHeight, kBarSteps));
  countdown.begins = TRY(Event::OnProtocol(kWaitBeginsStage, Begin));
  countdown.ends = TRY(Event::OnProtocol(kWaitEndsStage, End));
  return EFI_SUCCESS;
}

}  // namespace

EFI_STATUS StartSignOn() {
  const auto* post_manager = TRY(Require<POST_MANAGER_PROTOCOL>());
  for (const char16_t* line : kSignOnLines) post_manager->ShowPostText(line);
  return StartCountdown(*post_manager);
}

}  // namespace board
