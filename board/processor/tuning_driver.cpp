#include "board/processor/tuning_driver.h"

#include <algorithm>
#include <cstdlib>

#include "base/resident.h"
#include "board/board.h"
#include "board/forms/working_copy.h"
#include "board/memory/modules.h"
#include "generated/forms/mainboard.h"
#include "protocols/oc_tuning.h"
#include "protocols/setup_variable.h"

namespace board {
namespace {

using Item = OC_TUNING_PROTOCOL::Item;

// The ratio of the standard operating point, in hundredths, and the step that the form offers.
constexpr int kStandardRatio = 3600;
constexpr int kRatioStep = 50;
constexpr int kMemoryFrequencies[] = {1866, 2133, 2400, 2666, 2800, 2933,
                                      3066, 3200, 3333, 3466, 3600};

struct Choice {
  TuningScenario scenario;
  TuningCooler cooler;
};

Choice StoredChoice() {
  const SetupVariable* setup = WorkingCopy<SetupVariable>();
  if (setup == nullptr) return {TuningScenario::None, TuningCooler::Box};
  return {static_cast<TuningScenario>(setup->tuning_scenario),
          static_cast<TuningCooler>(setup->tuning_cooler)};
}

// An unknown cooler is taken for the box cooler that comes with the processor.
int ProcessorGain(const Choice& choice) {
  const int scenario = choice.scenario == TuningScenario::Gaming ? 2 : 0;
  switch (choice.cooler) {
    case TuningCooler::Tower:
      return 8 + scenario;
    case TuningCooler::Water:
      return 12 + scenario;
    default:
      return 4 + scenario;
  }
}

int MemoryGain(const Choice& choice) { return choice.scenario == TuningScenario::Gaming ? 25 : 12; }

uint8_t EFIAPI EstimateGain(Item item) {
  const Choice choice = StoredChoice();
  return static_cast<uint8_t>(item == Item::Memory ? MemoryGain(choice) : ProcessorGain(choice));
}

uint16_t NearestMemoryFrequency(int wanted) {
  return static_cast<uint16_t>(*std::min_element(
      std::begin(kMemoryFrequencies), std::end(kMemoryFrequencies),
      [wanted](int a, int b) { return std::abs(a - wanted) < std::abs(b - wanted); }));
}

void EFIAPI ApplyTuning() {
  auto* tweaker = WorkingCopy<forms::mainboard::Tweaker>();
  if (tweaker == nullptr) return;
  const Choice choice = StoredChoice();
  const int ratio = kStandardRatio * (100 + ProcessorGain(choice)) / 100;
  tweaker->core_ratio = static_cast<uint16_t>(ratio / kRatioStep * kRatioStep);
  tweaker->memory_frequency = NearestMemoryFrequency(kModuleMhz * (100 + MemoryGain(choice)) / 100);
}

struct TuningDriver {
  OC_TUNING_PROTOCOL protocol{EstimateGain, ApplyTuning};
};

}  // namespace

EFI_STATUS StartTuningDriver() { return Publish(&Resident<TuningDriver>().protocol).status(); }

}  // namespace board
