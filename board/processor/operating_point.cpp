#include "board/processor/operating_point.h"

#include "base/resident.h"
#include "board/board.h"
#include "board/memory/modules.h"
#include "platform/firmware/variables.h"
#include "protocols/board_readings.h"
#include "protocols/oc_settings_variable.h"

namespace board {
namespace {

using forms::mainboard::Tweaker;
using Rail = VOLTAGE_READOUT_PROTOCOL;

enum class VoltageMode : uint8_t { Auto, Manual, Offset };

// The ratio is in hundredths, and voltages are in millivolts.
struct CoreSetting {
  uint16_t ratio;
  uint16_t voltage;
};

constexpr CoreSetting kPowerSaving{3000, 1050};
constexpr CoreSetting kStandard{3600, 1212};
constexpr CoreSetting kBoost{3925, 1325};
constexpr uint8_t kStandardBaseClock = 100;
constexpr uint16_t kStandardSocVoltage = 950;

constexpr uint16_t Or(uint16_t setting, int automatic) {
  return setting != 0 ? setting : static_cast<uint16_t>(automatic);
}

CoreSetting AutomaticCoreSetting() {
  const auto switches = platform::ReadRecordVariable<OcSettingsVariable>().value_or({});
  if (switches.performance_boost != 0) return kBoost;
  return switches.power_saving != 0 ? kPowerSaving : kStandard;
}

uint16_t CoreVoltage(const Tweaker& settings, uint16_t requested) {
  const VoltageMode mode{settings.core_mode};
  if (mode == VoltageMode::Manual) return settings.core_voltage;
  if (mode != VoltageMode::Offset) return requested;
  return settings.core_offset_sign == 0 ? requested + settings.core_offset
                                        : requested - settings.core_offset;
}

Tweaker Resolve(Tweaker point) {
  const CoreSetting core = AutomaticCoreSetting();
  if (TunerMode{point.mode} == TunerMode::Auto) point.base_clock = kStandardBaseClock;
  point.core_ratio = Or(point.core_ratio, core.ratio);
  point.core_voltage = CoreVoltage(point, core.voltage);
  if (VoltageMode{point.soc_mode} == VoltageMode::Auto) point.soc_voltage = kStandardSocVoltage;
  point.memory_frequency = Or(point.memory_frequency, kModuleMhz);
  point.dram_voltage = Or(point.dram_voltage, 1200);
  point.chipset_voltage = Or(point.chipset_voltage, 1050);
  point.chipset_io_voltage = Or(point.chipset_io_voltage, 2500);
  point.pll_voltage = Or(point.pll_voltage, 1800);
  point.termination_voltage = Or(point.termination_voltage, point.dram_voltage / 2);
  point.vpp_voltage = Or(point.vpp_voltage, 2500);
  point.vddp_voltage = Or(point.vddp_voltage, 900);
  point.vddp_standby_voltage = Or(point.vddp_standby_voltage, 900);
  return point;
}

template <uint16_t Tweaker::*kRail>
EFI_STATUS EFIAPI ReadRail(uint64_t* millivolts) {
  *millivolts = OperatingPoint().*kRail;
  return EFI_SUCCESS;
}

struct PublishedRail {
  Guid guid;
  Rail protocol;
};

struct Clocks {
  // An aligned copy: the rails are read through pointers to its members.
  alignas(uint16_t) Tweaker point = Resolve(platform::ReadRecordVariable<Tweaker>().value_or({}));
  BOARD_DATA_PROTOCOL data{};
  PublishedRail rails[10] = {
      {Rail::kCore, {ReadRail<&Tweaker::core_voltage>}},
      {Rail::kSoc, {ReadRail<&Tweaker::soc_voltage>}},
      {Rail::kMemory, {ReadRail<&Tweaker::dram_voltage>}},
      {Rail::kChipset, {ReadRail<&Tweaker::chipset_voltage>}},
      {Rail::kChipsetIo, {ReadRail<&Tweaker::chipset_io_voltage>}},
      {Rail::kPll, {ReadRail<&Tweaker::pll_voltage>}},
      {Rail::kMemoryTermination, {ReadRail<&Tweaker::termination_voltage>}},
      {Rail::kMemoryVpp, {ReadRail<&Tweaker::vpp_voltage>}},
      {Rail::kVddp, {ReadRail<&Tweaker::vddp_voltage>}},
      {Rail::kVddpStandby, {ReadRail<&Tweaker::vddp_standby_voltage>}},
  };
};

}  // namespace

const Tweaker& OperatingPoint() { return Resident<Clocks>().point; }

int PowerDrawPercent() {
  const auto draw = [](int64_t ratio, int64_t voltage) { return ratio * voltage * voltage; };
  const Tweaker& point = OperatingPoint();
  return static_cast<int>(point.base_clock * draw(point.core_ratio, point.core_voltage) /
                          draw(kStandard.ratio, kStandard.voltage));
}

EFI_STATUS StartOperatingPoint() {
  Clocks& clocks = Resident<Clocks>();
  const uint32_t base_clock = clocks.point.base_clock;
  clocks.data = {.ProcessorMhz = base_clock * clocks.point.core_ratio / 100,
                 .BaseClockTenthsOfMhz = base_clock * 10,
                 .RatioThousandths = clocks.point.core_ratio * 10U,
                 .MemoryMhz = base_clock * clocks.point.memory_frequency / kStandardBaseClock,
                 .MemoryMegabytes = kModuleCount * kModuleMegabytes};
  EFI_HANDLE handle = TRY(Publish(&clocks.data));
  for (PublishedRail& rail : clocks.rails) TRY(Publish(rail.guid, &rail.protocol, handle));
  return EFI_SUCCESS;
}

}  // namespace board
