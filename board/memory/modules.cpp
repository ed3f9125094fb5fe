#include "board/memory/modules.h"

#include "base/resident.h"
#include "board/board.h"
#include "board/forms/working_copy.h"
#include "generated/forms/mainboard.h"
#include "platform/text/format.h"
#include "platform/text/strings.h"
#include "protocols/board_readings.h"

namespace board {
namespace {

using forms::mainboard::Timing;
using forms::mainboard::Tweaker;

// Frequency in MHz, voltage in mV, timings in clocks. All zero is "Auto".
struct MemoryProfile {
  uint16_t frequency, voltage;
  uint8_t cas, rcd, precharge, active;
};

constexpr MemoryProfile kProfiles[] = {{3200, 1350, 16, 18, 18, 38}, {2933, 1350, 15, 17, 17, 35}};

void Load(const MemoryProfile& profile) {
  auto* tweaker = WorkingCopy<Tweaker>();
  auto* timing = WorkingCopy<Timing>();
  if (tweaker == nullptr || timing == nullptr) return;
  tweaker->memory_frequency = profile.frequency;
  tweaker->dram_voltage = profile.voltage;
  timing->cas = profile.cas;
  timing->rcd_read = timing->rcd_write = profile.rcd;
  timing->precharge = profile.precharge;
  timing->active = profile.active;
}

EFI_STATUS EFIAPI GetModule(uint8_t slot, MemoryModuleRecord* record) {
  if (slot >= kModuleCount) return EFI_NOT_FOUND;
  *record = {.name = u"Kesto", .megabytes = kModuleMegabytes, .mhz = kModuleMhz};
  return EFI_SUCCESS;
}

MemoryProfiles EFIAPI GetProfiles() { return MemoryProfiles::Both; }
EFI_STATUS EFIAPI Select(uint8_t choice);
uint8_t EFIAPI GetChoice();

struct Modules {
  MEMORY_MODULE_PROTOCOL modules{GetModule};
  MEMORY_PROFILE_PROTOCOL profiles{GetProfiles, Select, GetChoice, {}};
};

void NameProfile(const MemoryProfile& profile) {
  platform::StoreText(
      platform::WideSPrint(u"DDR4-%d %d-%d-%d-%d %d.%02dV", profile.frequency, profile.cas,
                           profile.rcd, profile.precharge, profile.active, profile.voltage / 1000,
                           profile.voltage % 1000 / 10),
      Resident<Modules>().profiles.Name);
}

EFI_STATUS EFIAPI Select(uint8_t choice) {
  auto* tweaker = WorkingCopy<Tweaker>();
  if (tweaker == nullptr) return EFI_NOT_READY;
  const bool is_profile = choice < std::size(kProfiles);
  tweaker->mode = Raw(is_profile ? TunerMode::ModuleProfile : TunerMode::Auto);
  Load(is_profile ? kProfiles[choice] : MemoryProfile{});
  if (is_profile) NameProfile(kProfiles[choice]);
  return EFI_SUCCESS;
}

// The forms change the same settings, so the choice is read from those each time.
uint8_t EFIAPI GetChoice() {
  const auto* tweaker = WorkingCopy<Tweaker>();
  if (tweaker == nullptr || TunerMode{tweaker->mode} != TunerMode::ModuleProfile) {
    return MEMORY_PROFILE_PROTOCOL::kDisabled;
  }
  const uint8_t choice = tweaker->memory_frequency == kProfiles[1].frequency ? 1 : 0;
  NameProfile(kProfiles[choice]);
  return choice;
}

}  // namespace

EFI_STATUS StartMemoryModules() {
  TRY(Publish(&Resident<Modules>().modules));
  return Publish(&Resident<Modules>().profiles).status();
}

void ApplyTunerMode(TunerMode mode) {
  if (mode == TunerMode::Manual) return;
  Load(mode == TunerMode::ModuleProfile ? kProfiles[0] : MemoryProfile{});
}

}  // namespace board
