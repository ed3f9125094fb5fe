#include "frontend/fans/fan_tables.h"

#include <algorithm>
#include <optional>

#include "base/resident.h"
#include "base/services.h"
#include "boot/hooks/working_copy.h"
#include "frontend/fans/fan_controller.h"
#include "platform/firmware/variables.h"
#include "protocols/hardware_monitor.h"

namespace frontend {
namespace {

constexpr uint32_t kHighestManualTemperature = 75;
constexpr uint32_t kLeastPointDistance = 5;
constexpr FanVariant kVariants[] = {FanVariant::Pwm, FanVariant::Dc};
constexpr uint32_t kDefaultMinimumDuty[] = {51, 153};  // By variant.

struct FanHeader {
  FanId fan;
  FanSettings CoolixVariable::*settings;
  FanCurvePresets CoolixConfigVariable::*presets;
  size_t feature_index;
  // Nothing for a header that the controller does not drive; it is not calibrated either.
  std::optional<uint8_t> controller_number;
  uint32_t output_bit;
  bool stops_with_dc;
  uint8_t base_temperature;
};

constexpr FanHeader kHeaders[] = {
    {FanId::Processor, &CoolixVariable::cpu, &CoolixConfigVariable::cpu, 0, 1,
     FanOutputRegisters::kProcessorFan, false, 0},
    {FanId::Chassis, &CoolixVariable::chassis, &CoolixConfigVariable::chassis, 2, 2,
     FanOutputRegisters::kChassisFan, true, 0},
    {FanId::Pump, &CoolixVariable::pump, &CoolixConfigVariable::pump, 6, std::nullopt,
     FanOutputRegisters::kPump, true, 20},
};

FanTable TableAtLoad(const FanHeader& header, FanVariant variant) {
  FanTable table{};
  table.fan_id = header.fan;
  table.variant = variant;
  table.stop_capable = header.stops_with_dc && variant == FanVariant::Dc ? 1 : 0;
  table.full_speed.temperatures = {0, 100, 100, 100, 100};
  table.full_speed.duties.fill(kFullDuty);
  table.base_temperature = header.base_temperature;
  table.minimum_duty = kDefaultMinimumDuty[Raw(variant)];
  return table;
}

struct FanData {
  FanData() {
    for (const FanHeader& header : kHeaders) {
      for (FanVariant variant : kVariants) Table(header, variant) = TableAtLoad(header, variant);
    }
  }
  // The block is published once more on a handle of its own at every run, so the handles are
  // found again here rather than kept: a list of them would grow with every setup entry.
  ~FanData() {
    for (EFI_HANDLE handle : HandlesWith<COOLIX_FAN_DATA_PROTOCOL>()) {
      if (ProtocolOn<COOLIX_FAN_DATA_PROTOCOL>(handle) != &published) continue;
      Boot().UninstallProtocolInterface(handle, &COOLIX_FAN_DATA_PROTOCOL::kGuid, &published);
    }
  }
  FanData(const FanData&) = delete;
  FanData& operator=(const FanData&) = delete;

  FanTable& Table(const FanHeader& header, FanVariant variant) {
    return tables[&header - kHeaders][Raw(variant)];
  }
  FanTable& Slot(FanId fan) { return published.slots[Raw(fan) - Raw(FanId::Processor)]; }

  FanTable tables[std::size(kHeaders)][std::size(kVariants)];
  COOLIX_FAN_DATA_PROTOCOL published{};
};

FanData& Fans() { return Resident<FanData>(); }

const FanHeader* HeaderOf(FanId fan) {
  for (const FanHeader& header : kHeaders) {
    if (header.fan == fan) return &header;
  }
  return nullptr;
}

EFI_STATUS InstallOnNewHandle(const Guid& guid, void* interface) {
  EFI_HANDLE handle = nullptr;
  return Boot().InstallProtocolInterface(&handle, &guid, EFI_NATIVE_INTERFACE, interface);
}

FanVariant ChooseVariant(const FanHeader& header, FanControlMode mode) {
  if (mode > FanControlMode::Auto) {
    return mode == FanControlMode::Dc ? FanVariant::Dc : FanVariant::Pwm;
  }
  const auto features = platform::ReadRecordVariable<FanFeaturesVariable>();
  return features && features->needs_dc[header.feature_index] == 1 ? FanVariant::Dc
                                                                   : FanVariant::Pwm;
}

uint32_t MinimumDuty(const FanHeader& header, FanVariant variant) {
  const auto flags = platform::ReadRecordVariable<FanCalibrateFlagVariable>();
  const auto measured = platform::ReadRecordVariable<FanCalibrateDataVariable>();
  if (flags && measured && header.controller_number) {
    const size_t index = *header.controller_number - 1;
    const auto wanted = variant == FanVariant::Dc ? FanCalibration::Dc : FanCalibration::Pwm;
    if (flags->fans[index] == wanted) return PercentToDuty(measured->minimum_percent[index]);
  }
  return kDefaultMinimumDuty[Raw(variant)];
}

void FillPresetCurves(FanTable& table, const FanHeader& header,
                      const CoolixConfigVariable& config) {
  const auto of_variant = [&table](const auto& both) -> const auto& {
    return table.variant == FanVariant::Dc ? both.dc : both.pwm;
  };
  const FanCurvePreset& preset = of_variant(config.*header.presets);
  std::copy_n(preset.temperatures, FanCurve::kPoints, table.standard.temperatures.begin());
  std::copy(std::begin(preset.duties), std::end(preset.duties), table.standard.duties.begin());
  table.standard.duties.back() = kFullDuty;
  table.turbo = table.silent = table.standard;
  for (size_t i = 0; i < FanCurve::kPoints; ++i) {
    table.turbo.temperatures[i] -= of_variant(config.turbo)[i];
    table.silent.temperatures[i] += of_variant(config.silent)[i];
  }
}

void FillManualCurve(FanTable& table, const FanSettings& settings) {
  const size_t variant = Raw(table.variant);
  table.manual.temperatures = {table.base_temperature, settings.lower_temperature[variant],
                               settings.middle_temperature[variant], settings.upper_temperature,
                               kHighestManualTemperature};
  table.manual.duties = {table.minimum_duty, PercentToDuty(settings.lower_duty[variant]),
                         PercentToDuty(settings.middle_duty[variant]),
                         PercentToDuty(settings.upper_duty), kFullDuty};
  NormalizeManualTemps(table.manual.temperatures, table.base_temperature);
}

void BuildTables(const FanHeader& header, const FanSettings& settings,
                 const CoolixConfigVariable& config) {
  const FanVariant chosen = ChooseVariant(header, settings.mode);
  Fans().Table(header, chosen).minimum_duty = MinimumDuty(header, chosen);
  for (FanVariant variant : kVariants) {
    FanTable& table = Fans().Table(header, variant);
    table.profile =
        settings.mode == FanControlMode::Disabled ? FanProfile::FullSpeed : settings.profile;
    table.stop_enabled = table.stop_capable != 0 ? settings.allow_stop : 0;
    FillPresetCurves(table, header, config);
    FillManualCurve(table, settings);
  }
  Fans().Slot(header.fan) = Fans().Table(header, chosen);
}

void StoreManualPoints(FanSettings& settings, const FanCurve& points, FanVariant variant,
                       uint32_t minimum_duty) {
  const size_t index = Raw(variant);
  settings.lower_temperature[index] = points.temperatures[1];
  settings.middle_temperature[index] = points.temperatures[2];
  settings.upper_temperature = std::min(points.temperatures[3], kHighestManualTemperature);
  settings.lower_duty[index] = DutyToPercent(std::max(points.duties[1], minimum_duty));
  settings.middle_duty[index] = DutyToPercent(points.duties[2]);
  settings.upper_duty =
      points.duties[3] < minimum_duty ? 100 : std::min(DutyToPercent(points.duties[3]), 100U);
}

}  // namespace

EFI_STATUS CoolixInit() {
  const auto* settings = boot::FindWorkingCopy<CoolixVariable>();
  const auto* config = boot::FindWorkingCopy<CoolixConfigVariable>();
  if (settings == nullptr || config == nullptr) return EFI_NOT_FOUND;
  for (const FanHeader& header : kHeaders) BuildTables(header, settings->*header.settings, *config);
  return InstallOnNewHandle(COOLIX_FAN_DATA_PROTOCOL::kGuid, &Fans().published);
}

const FanTable& FanSlot(FanId fan) { return Fans().Slot(fan); }

void ApplyFanSetting(FanId fan, FanProfile profile, const FanCurve& points, FanVariant variant,
                     bool stop) {
  const FanHeader* header = HeaderOf(fan);
  auto* coolix = boot::FindWorkingCopy<CoolixVariable>();
  if (header == nullptr || coolix == nullptr) return;
  if (!header->controller_number && profile != FanProfile::Manual) return;

  FanSettings& settings = coolix->*header->settings;
  FanTable& table = Fans().Table(*header, variant);
  FanTable& slot = Fans().Slot(fan);
  slot.profile = profile;
  if (profile == FanProfile::FullSpeed) {
    settings.mode = FanControlMode::Disabled;
  } else {
    settings.mode = variant == FanVariant::Dc ? FanControlMode::Dc : FanControlMode::Pwm;
    settings.profile = profile;
  }
  if (profile == FanProfile::Manual) {
    if (table.stop_capable != 0) settings.allow_stop = slot.stop_enabled = stop ? 1 : 0;
    slot.manual = table.manual = points;
    StoreManualPoints(settings, points, variant, slot.minimum_duty);
  }
  if (header->controller_number) {
    ProgramFanFromTable(*header->controller_number, table, profile,
                        stop && table.stop_capable != 0);
  }
}

void SetFanVariant(FanId fan, FanVariant variant) {
  const FanHeader* header = HeaderOf(fan);
  if (header == nullptr) return;
  SetFanOutputMode(header->output_bit, variant);
  Fans().Slot(fan) = Fans().Table(*header, variant);
}

void NormalizeManualTemps(std::array<uint32_t, FanCurve::kPoints>& temperatures, uint8_t base) {
  auto& [first, lower, middle, upper, last] = temperatures;
  first = base;
  for (uint32_t i = 1; i < FanCurve::kPoints; ++i) {
    temperatures[i] = std::max(temperatures[i], base + kLeastPointDistance * (i - 1));
  }
  last = std::min(last, kHighestManualTemperature);
  upper = std::min(upper, last);
  middle = std::min(middle, upper - kLeastPointDistance);
  lower = std::min(lower, middle - kLeastPointDistance);
}

void SignalFanOptimization() {
  InstallOnNewHandle(COOLIX_FAN_DATA_PROTOCOL::kOptimizeSignal, nullptr);
}

}  // namespace frontend
