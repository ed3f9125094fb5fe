/*
 * Measures how long the screen takes to answer a key, by replacing the display's Blt with a timed
 * one. NoteKeyRead starts the clock, TimedBlt records the first and last drawing after it and the
 * area covered, and the Poll timer logs the burst once drawing has paused long enough. All of them
 * share one resident Probe, which exists only after StartResponseProbe has found a request and a
 * display; without it the Note functions do nothing.
 */
#include "board/diagnostics/response_probe.h"

#include <algorithm>
#include <vector>

#include "base/owners.h"
#include "base/resident.h"
#include "base/services.h"
#include "board/diagnostics/debug_log.h"
#include "platform/hardware/hardware.h"
#include "protocols/boot_stages.h"
#include "uefi/graphics_output.h"

namespace board {
namespace {

// A burst of Blts ends when nothing has been drawn for this long.
constexpr uint64_t kBurstGapMilliseconds = 100;
constexpr uint64_t kPollPeriod = Milliseconds(20);
constexpr int kBltSamples = 5;
constexpr uint64_t kCalibrationMicroseconds = 20'000;

struct Probe {
  EFI_GRAPHICS_OUTPUT_PROTOCOL* display = nullptr;
  // The display's own Blt, which both TimedBlt and the calibration call.
  decltype(EFI_GRAPHICS_OUTPUT_PROTOCOL::Blt) blt = nullptr;
  uint64_t ticks_per_millisecond = 0;
  // One full-screen Blt, in the mode that it was measured in.
  uint64_t full_screen_blt = 0;
  // Set to a value that no real mode has, so the first key always triggers a measurement.
  uint32_t measured_mode = UINT32_MAX;
  Event poll;
  const DriverPoolUse* pool = nullptr;

  // The key being answered; key_time 0 before the first.
  uint16_t scan_code = 0;
  char16_t character = 0;
  uint64_t key_time = 0;
  // The burst being drawn; blts 0 when there is none.
  uint64_t first_blt = 0;
  uint64_t last_blt = 0;
  uint32_t blts = 0;
  // The screen area that the burst drew, right and bottom exclusive.
  size_t left = 0;
  size_t top = 0;
  size_t right = 0;
  size_t bottom = 0;
  Event before_boot;
};

Probe* Active() { return ResidentIfAny<Probe>(); }

EFI_STATUS EFIAPI TimedBlt(EFI_GRAPHICS_OUTPUT_PROTOCOL* self,
                           EFI_GRAPHICS_OUTPUT_BLT_PIXEL* buffer,
                           EFI_GRAPHICS_OUTPUT_BLT_OPERATION operation, size_t source_x,
                           size_t source_y, size_t destination_x, size_t destination_y,
                           size_t width, size_t height, size_t delta) {
  // The probe is certain to exist here, since this function is installed only after it has been
  // created.
  Probe& probe = *Active();
  const EFI_STATUS status = probe.blt(self, buffer, operation, source_x, source_y, destination_x,
                                      destination_y, width, height, delta);
  // Reading from the screen changes nothing that the user sees, and drawing before the first key
  // answers no key.
  if (probe.key_time != 0 && operation != EfiBltVideoToBltBuffer) {
    // Taken after the real Blt has returned, so the times include the drawing itself.
    probe.last_blt = platform::ReadTimeStampCounter();
    if (probe.blts++ == 0) {
      probe.first_blt = probe.last_blt;
      // Starts with an empty area at the first corner, which the lines below widen. Blts of 20 x 5
      // at 10, 10 and 8 x 8 at 40, 0 give left 10, top 0, right 48, bottom 15.
      probe.left = probe.right = destination_x;
      probe.top = probe.bottom = destination_y;
    }
    probe.left = std::min(probe.left, destination_x);
    probe.top = std::min(probe.top, destination_y);
    probe.right = std::max(probe.right, destination_x + width);
    probe.bottom = std::max(probe.bottom, destination_y + height);
  }
  return status;
}

// Reads the screen and writes it back unchanged, a few times, and keeps the quickest write.
uint64_t MeasureFullScreenBlt(Probe& probe) {
  const EFI_GRAPHICS_OUTPUT_MODE_INFORMATION& mode = *probe.display->Mode->Info;
  std::vector<EFI_GRAPHICS_OUTPUT_BLT_PIXEL> pixels(size_t{mode.HorizontalResolution} *
                                                    mode.VerticalResolution);
  uint64_t best = UINT64_MAX;
  for (int sample = 0; sample < kBltSamples; ++sample) {
    // Goes through the saved pointer, so the probe's own drawing is not counted as part of a
    // burst. The write below puts back these same pixels.
    probe.blt(probe.display, pixels.data(), EfiBltVideoToBltBuffer, 0, 0, 0, 0,
              mode.HorizontalResolution, mode.VerticalResolution, 0);
    const uint64_t start = platform::ReadTimeStampCounter();
    probe.blt(probe.display, pixels.data(), EfiBltBufferToVideo, 0, 0, 0, 0,
              mode.HorizontalResolution, mode.VerticalResolution, 0);
    // An interrupt can only lengthen a sample, so the shortest one is nearest to the true cost.
    best = std::min(best, platform::ReadTimeStampCounter() - start);
  }
  return best;
}

void EFIAPI Poll(EFI_EVENT /*event*/, void* /*context*/) {
  Probe& probe = *Active();
  if (probe.key_time == 0 || probe.blts == 0) return;
  const uint64_t still = platform::ReadTimeStampCounter() - probe.last_blt;
  // Another Blt may still follow, so the burst stays open and a later poll looks again.
  if (still < probe.ticks_per_millisecond * kBurstGapMilliseconds) return;
  const DriverPoolUse pool = probe.pool != nullptr ? *probe.pool : DriverPoolUse{};
  Log(u"debug burst %x %x from %ld to %ld blts %d blt %ld pool %ld peak %ld area %d %d %d %d",
      probe.scan_code, probe.character, probe.first_blt - probe.key_time,
      probe.last_blt - probe.key_time, probe.blts, probe.full_screen_blt, pool.bytes, pool.peak,
      static_cast<int>(probe.left), static_cast<int>(probe.top), static_cast<int>(probe.right),
      static_cast<int>(probe.bottom));
  // Only the burst is closed. The key time stays, so if the same key causes more drawing later,
  // that is logged as another burst timed from the same key.
  probe.blts = 0;
}

void EFIAPI OnBeforeBoot(EFI_EVENT /*event*/, void* /*context*/) { NoteMilestone("before-boot"); }

}  // namespace

EFI_STATUS StartResponseProbe() {
  // Without a request nothing is hooked, and the display keeps its own Blt.
  if (HandlesWith(kBenchRequest).empty()) return EFI_SUCCESS;
  auto* display = Locate<EFI_GRAPHICS_OUTPUT_PROTOCOL>();
  if (display == nullptr) return EFI_NOT_FOUND;
  Probe& probe = Resident<Probe>();
  probe.display = display;
  probe.pool = Locate<DriverPoolUse>(kBenchRequest);
  probe.blt = display->Blt;
  const uint64_t start = platform::ReadTimeStampCounter();
  Boot().Stall(kCalibrationMicroseconds);
  // The stall lasts 20 ms, so a counter that advanced by 40,000,000 gives 2,000,000 ticks a
  // millisecond.
  probe.ticks_per_millisecond =
      (platform::ReadTimeStampCounter() - start) / (kCalibrationMicroseconds / 1000);
  probe.poll = TRY(Event::Timer(TimerPeriodic, kPollPeriod, Poll, nullptr, TPL_NOTIFY));
  probe.before_boot = TRY(Event::OnProtocol(kBeforeBootStage, OnBeforeBoot, nullptr));
  // Comes after the steps that can fail, so an early return never leaves the display hooked, and
  // after the fields that TimedBlt reads are set.
  display->Blt = TimedBlt;
  Log(u"debug response probe ready, ticks a millisecond %ld", probe.ticks_per_millisecond);
  return EFI_SUCCESS;
}

void NoteKeyRead(uint16_t scan_code, char16_t character) {
  Probe* probe = Active();
  if (probe == nullptr) return;
  // The driver picks its own mode, so a Blt is measured in the mode of the screen being answered.
  if (probe->measured_mode != probe->display->Mode->Mode) {
    probe->measured_mode = probe->display->Mode->Mode;
    probe->full_screen_blt = MeasureFullScreenBlt(*probe);
  }
  probe->scan_code = scan_code;
  probe->character = character;
  // A burst of the previous key that has not been logged yet is dropped, as its times would
  // otherwise be mixed with those of this key.
  probe->blts = 0;
  probe->key_time = platform::ReadTimeStampCounter();
}

void NoteMilestone(const char* name) {
  if (Active() == nullptr) return;
  Log(u"debug milestone %a at %ld", name, platform::ReadTimeStampCounter());
}

}  // namespace board
