#include "frontend/system/system_info.h"

#include "boot/hooks/working_copy.h"
#include "frontend/fans/fan_tables.h"
#include "frontend/system/markup.h"
#include "frontend/system/running_firmware.h"
#include "platform/text/format.h"
#include "platform/text/strings.h"
#include "protocols/board_readings.h"
#include "settings/board_identity.h"

namespace frontend {
namespace {

using platform::WideSPrint;
using Sensors = SENSOR_READING_PROTOCOL;

struct NormalRange {
  uint64_t lowest;
  uint64_t highest;
};

constexpr NormalRange kCoreVoltageRange{0, 1630};
constexpr NormalRange kMemoryVoltageRange{0, 2000};
constexpr NormalRange kRail3V3Range{2970, 3630};
constexpr NormalRange kRail5VRange{4500, 5500};
constexpr NormalRange kRail12VRange{10800, 13200};
constexpr NormalRange kProcessorTemperatureRange{0, 84};
constexpr NormalRange kBoardTemperatureRange{0, 59};

constexpr const char16_t* kDimmNames[kSystemInfo.dimm_slots] = {u"DIMM_A1", u"DIMM_B1"};

uint64_t BoardData(uint32_t BOARD_DATA_PROTOCOL::*field) {
  const auto* data = Locate<BOARD_DATA_PROTOCOL>();
  return data != nullptr ? data->*field : 0;
}

uint64_t Sensor(decltype(&Sensors::ReadVoltage) read, SensorCode code) {
  const auto* sensors = Locate<Sensors>();
  return sensors != nullptr ? (sensors->*read)(code) : 0;
}

uint64_t MemoryVoltage() {
  uint64_t millivolts = 0;
  if (const auto* rail = Locate<MEMORY_VOLTAGE_PROTOCOL>()) rail->Read(&millivolts);
  return millivolts;
}

std::u16string Marked(std::u16string text, uint64_t value, NormalRange range) {
  return value < range.lowest || value > range.highest ? kOutOfRangeMarkup + text : text;
}

std::u16string VoltageText(BoardValue source, NormalRange range) {
  const uint64_t millivolts = ReadBoardValue(source);
  return Marked(WideSPrint(u"%d.%03d V", millivolts / 1000, millivolts % 1000), millivolts, range);
}

std::u16string TemperatureText(BoardValue source, NormalRange range) {
  const uint64_t degrees = ReadBoardValue(source);
  return Marked(WideSPrint(u"%d°C", degrees), degrees, range);
}

// `low_limit` is that of FanSettings.
std::u16string FanText(BoardValue source, uint8_t low_limit, uint64_t* speed_out) {
  const uint64_t speed = ReadBoardValue(source);
  if (speed_out != nullptr) *speed_out = speed;
  if (speed == 0) return std::u16string(kLabelMarkup) + kNotAvailable;
  const uint64_t too_slow = low_limit == 0 ? 0 : (uint64_t{low_limit} + 1) * 100;
  return Marked(WideSPrint(u"%d RPM", speed), speed, {too_slow + 1, UINT64_MAX});
}

std::u16string BaseClockText() {
  const uint64_t tenths = ReadBoardValue(BoardValue::BaseClockTenths);
  return WideSPrint(u"%d.%d MHz", tenths / 10, tenths % 10);
}

std::u16string RatioText() {
  const uint64_t thousandths = ReadBoardValue(BoardValue::RatioThousandths);
  std::u16string number = WideSPrint(u"%d.%03d", thousandths / 1000, thousandths % 1000);
  while (number.back() == u'0') number.pop_back();
  if (number.back() == u'.') number.pop_back();
  return number + u"x";
}

std::u16string ProcessorName() {
  constexpr size_t kLineLength = 38;
  auto* protocol = Locate<PROCESSOR_NAME_PROTOCOL>();
  const ProcessorNameRecord* record = nullptr;
  if (protocol == nullptr || IsError(protocol->GetName(protocol, 0, &record)) ||
      record == nullptr) {
    return u" ";
  }
  std::u16string name = platform::ToWide(platform::AsciiField(BytesOf(record->name)));
  const size_t space = name.rfind(u' ', kLineLength - 1);
  if (name.size() >= kLineLength && space != std::u16string::npos) name[space] = u'\n';
  return name;
}

}  // namespace

void InitSystemInfo() {
  if (Locate<SETUP_ACCESS_PROTOCOL>() == nullptr) return;
  CoolixInit();
  BuildStoragePortList();
}

uint64_t ReadBoardValue(BoardValue value) {
  switch (value) {
    case BoardValue::ProcessorFrequency:
      return BoardData(&BOARD_DATA_PROTOCOL::ProcessorMhz);
    case BoardValue::BaseClockTenths:
      return BoardData(&BOARD_DATA_PROTOCOL::BaseClockTenthsOfMhz);
    case BoardValue::RatioThousandths:
      return BoardData(&BOARD_DATA_PROTOCOL::RatioThousandths);
    case BoardValue::MemoryFrequency:
      return BoardData(&BOARD_DATA_PROTOCOL::MemoryMhz);
    case BoardValue::MemoryMegabytes:
      return BoardData(&BOARD_DATA_PROTOCOL::MemoryMegabytes);
    case BoardValue::ProcessorTemperature:
      return Sensor(&Sensors::ReadTemperature, SensorCode::ProcessorTemperature) / 10;
    case BoardValue::BoardTemperature:
      return Sensor(&Sensors::ReadTemperature, SensorCode::BoardTemperature) / 10;
    case BoardValue::MemoryVoltage:
      return MemoryVoltage();
    case BoardValue::CoreVoltage:
      return Sensor(&Sensors::ReadVoltage, SensorCode::CoreVoltage);
    case BoardValue::Rail12V:
      return Sensor(&Sensors::ReadVoltage, SensorCode::Rail12V);
    case BoardValue::Rail5V:
      return Sensor(&Sensors::ReadVoltage, SensorCode::Rail5V);
    case BoardValue::Rail3V3:
      return Sensor(&Sensors::ReadVoltage, SensorCode::Rail3V3);
    case BoardValue::ProcessorFan:
      return Sensor(&Sensors::ReadFanSpeed, SensorCode::ProcessorFan);
    case BoardValue::ChassisFan:
      return Sensor(&Sensors::ReadFanSpeed, SensorCode::ChassisFan);
    case BoardValue::Pump:
      return Sensor(&Sensors::ReadFanSpeed, SensorCode::Pump);
    case BoardValue::SecondChassisFan:
    case BoardValue::ThirdChassisFan:
    case BoardValue::FourthChassisFan:
    case BoardValue::SecondProcessorFan:
      return Sensor(&Sensors::ReadFanSpeed, SensorCode::None);
  }
  return 0;
}

std::optional<std::u16string> GetSystemText(SystemText text, uint64_t* speed) {
  const auto* fans = boot::FindWorkingCopy<CoolixVariable>();
  if (fans == nullptr || boot::FindWorkingCopy<SetupVariable>() == nullptr) return std::nullopt;
  switch (text) {
    case SystemText::BoardAndVersion:
      return WideSPrint(u"%a    BIOS Ver. %a", settings::kBoardModel, RunningFirmware().version);
    case SystemText::ProcessorName:
      return ProcessorName();
    case SystemText::ProcessorFrequency:
      return WideSPrint(u"%d MHz", ReadBoardValue(BoardValue::ProcessorFrequency));
    case SystemText::BaseClock:
      return BaseClockText();
    case SystemText::Ratio:
      return RatioText();
    case SystemText::CoreVoltage:
      return VoltageText(BoardValue::CoreVoltage, kCoreVoltageRange);
    case SystemText::ProcessorTemperature:
      return TemperatureText(BoardValue::ProcessorTemperature, kProcessorTemperatureRange);
    case SystemText::BoardTemperature:
      return TemperatureText(BoardValue::BoardTemperature, kBoardTemperatureRange);
    case SystemText::MemorySizeAndFrequency:
      return WideSPrint(u"%d MB (DDR4 %dMHz)", ReadBoardValue(BoardValue::MemoryMegabytes),
                        ReadBoardValue(BoardValue::MemoryFrequency));
    case SystemText::MemoryFrequency:
      return WideSPrint(u"%d MHz", ReadBoardValue(BoardValue::MemoryFrequency));
    case SystemText::MemoryVoltage:
      return VoltageText(BoardValue::MemoryVoltage, kMemoryVoltageRange);
    case SystemText::Empty:
      return u"";
    case SystemText::MemorySize:
      return WideSPrint(u"%d MB", ReadBoardValue(BoardValue::MemoryMegabytes));
    case SystemText::Rail3V3:
      return VoltageText(BoardValue::Rail3V3, kRail3V3Range);
    case SystemText::Rail5V:
      return VoltageText(BoardValue::Rail5V, kRail5VRange);
    case SystemText::Rail12V:
      return VoltageText(BoardValue::Rail12V, kRail12VRange);
    case SystemText::ProcessorFan:
      return FanText(BoardValue::ProcessorFan, fans->cpu.low_limit, speed);
    case SystemText::ChassisFan:
      return FanText(BoardValue::ChassisFan, fans->chassis.low_limit, speed);
    case SystemText::SecondProcessorFan:
      return FanText(BoardValue::SecondProcessorFan, fans->cpu.low_limit, speed);
    case SystemText::Pump:
      return FanText(BoardValue::Pump, 0, speed);
  }
  return std::nullopt;
}

std::u16string GetDimmText(size_t slot) {
  if (slot >= std::size(kDimmNames)) return {};
  const auto* modules = Locate<MEMORY_MODULE_PROTOCOL>();
  MemoryModuleRecord module{};
  if (modules == nullptr || IsError(modules->GetModule(static_cast<uint8_t>(slot), &module))) {
    return LabelledText(kDimmNames[slot], kNotAvailable);
  }
  return LabelledText(kDimmNames[slot],
                      WideSPrint(u"%s %dMB %dMHz", platform::Ucs2Field(BytesOf(module.name)),
                                 module.megabytes, module.mhz));
}

}  // namespace frontend
