#include "board/forms/readings.h"

#include "board/flash/flash_chip.h"
#include "board/flash/flash_service.h"
#include "board/forms/form_driver.h"
#include "board/variables/languages.h"
#include "generated/forms/mainboard.h"
#include "platform/hardware/hardware.h"
#include "platform/text/format.h"
#include "platform/text/strings.h"
#include "protocols/board_readings.h"
#include "settings/board_identity.h"

namespace board {
namespace {

using forms::mainboard::QuestionId;
using forms::mainboard::TextId;
using platform::WideSPrint;

std::u16string Temperature(const SENSOR_READING_PROTOCOL& sensors, SensorCode code) {
  return WideSPrint(u"%d °C", sensors.ReadTemperature(code) / 10);
}

std::u16string Speed(const SENSOR_READING_PROTOCOL& sensors, SensorCode code) {
  const auto speed = sensors.ReadFanSpeed(code);
  return speed == 0 ? u"N/A" : WideSPrint(u"%d RPM", speed);
}

std::u16string Voltage(const SENSOR_READING_PROTOCOL& sensors, SensorCode code) {
  const auto millivolts = sensors.ReadVoltage(code);
  return WideSPrint(u"%d.%03d V", millivolts / 1000, millivolts % 1000);
}

struct SensorRow {
  QuestionId question;
  TextId text;
  SensorCode code;
  std::u16string (*read)(const SENSOR_READING_PROTOCOL&, SensorCode);
};

constexpr SensorRow kSensorRows[] = {
    {QuestionId::SensorsCpuTemperature, TextId::CpuTemperature, SensorCode::ProcessorTemperature,
     Temperature},
    {QuestionId::SensorsBoardTemperature, TextId::BoardTemperature, SensorCode::BoardTemperature,
     Temperature},
    {QuestionId::SensorsCpuFan, TextId::CpuFan, SensorCode::ProcessorFan, Speed},
    {QuestionId::SensorsChassisFan, TextId::ChassisFan, SensorCode::ChassisFan, Speed},
    {QuestionId::SensorsPump, TextId::Pump, SensorCode::Pump, Speed},
    {QuestionId::SensorsCoreVoltage, TextId::CoreVoltage, SensorCode::CoreVoltage, Voltage},
    {QuestionId::SensorsRail3v3, TextId::Rail3v3, SensorCode::Rail3V3, Voltage},
    {QuestionId::SensorsRail5v, TextId::Rail5v, SensorCode::Rail5V, Voltage},
    {QuestionId::SensorsRail12v, TextId::Rail12v, SensorCode::Rail12V, Voltage},
};

struct ModuleRow {
  uint8_t slot;
  TextId name, size, speed;
};

constexpr ModuleRow kModuleRows[] = {
    {0, TextId::Module0Name, TextId::Module0Size, TextId::Module0Speed},
    {1, TextId::Module1Name, TextId::Module1Size, TextId::Module1Speed},
};

std::u16string ProcessorName() {
  constexpr uint32_t kFirstNameLeaf = 0x80000002;
  const CpuidResult name[] = {platform::Cpuid(kFirstNameLeaf), platform::Cpuid(kFirstNameLeaf + 1),
                              platform::Cpuid(kFirstNameLeaf + 2)};
  return std::u16string(platform::Trim(platform::ToWide(platform::AsciiField(BytesOf(name)))));
}

void ShowModules(FormDriver& driver, const MEMORY_MODULE_PROTOCOL& modules) {
  for (const ModuleRow& row : kModuleRows) {
    MemoryModuleRecord module{};
    if (IsError(modules.GetModule(row.slot, &module))) continue;
    driver.SetText(Raw(row.name), platform::Ucs2Field(BytesOf(module.name)));
    driver.SetText(Raw(row.size), WideSPrint(u"%d MB", module.megabytes));
    driver.SetText(Raw(row.speed), WideSPrint(u"%d MHz", module.mhz));
  }
}

}  // namespace

void ShowSystemInformation(FormDriver& driver) {
  driver.SetText(Raw(TextId::BoardModel), platform::ToWide(settings::kBoardModel));
  driver.SetText(Raw(TextId::FirmwareVersion), platform::ToWide(VersionText(InstalledFirmware())));
  driver.SetText(Raw(TextId::ProcessorName), ProcessorName());
  if (const auto* data = Locate<BOARD_DATA_PROTOCOL>()) {
    driver.SetText(Raw(TextId::ProcessorSpeed), WideSPrint(u"%d MHz", data->ProcessorMhz));
    driver.SetText(Raw(TextId::MemorySize), WideSPrint(u"%d MB", data->MemoryMegabytes));
    driver.SetText(Raw(TextId::MemorySpeed), WideSPrint(u"%d MHz", data->MemoryMhz));
  }
  if (const auto* modules = Locate<MEMORY_MODULE_PROTOCOL>()) ShowModules(driver, *modules);
}

void ShowAllSensors(FormDriver& driver) {
  for (const SensorRow& row : kSensorRows) ShowSensor(driver, Raw(row.question));
}

void ShowSensor(FormDriver& driver, uint16_t question) {
  const auto* sensors = Locate<SENSOR_READING_PROTOCOL>();
  for (const SensorRow& row : kSensorRows) {
    if (sensors == nullptr || Raw(row.question) != question) continue;
    driver.SetText(Raw(row.text), row.read(*sensors, row.code), CurrentLanguage().c_str());
  }
}

}  // namespace board
