/*
 * Programs fans through a fake monitor chip and compares the register writes, in order, with those
 * expected. The chip keeps register values between calls and logs the writes, and Program hands
 * over the log and empties it, so a test sees the writes of one call at a time. The last test
 * leaves the chip aside and checks the memory registers that choose a fan's output mode.
 */
#include "frontend/fans/fan_controller.h"

#include <gtest/gtest.h>

#include "base/resident.h"
#include "protocols/hardware_monitor.h"
#include "tests/host_firmware/firmware.h"

namespace {

// Bank and register in one number, and the value.
using Writes = std::vector<std::pair<int, int>>;

struct Chip {
  // The protocol's functions get no object, so they reach the chip through Resident. A register
  // that was never written reads as 0, because the map creates it on first use.
  static EFI_STATUS EFIAPI Read(uint8_t bank, uint8_t index, uint8_t* value) {
    *value = Resident<Chip>().registers[bank << 8 | index];
    return EFI_SUCCESS;
  }
  static EFI_STATUS EFIAPI Write(uint8_t bank, uint8_t index, uint8_t value) {
    Resident<Chip>().registers[bank << 8 | index] = value;
    Resident<Chip>().writes.emplace_back(bank << 8 | index, value);
    return EFI_SUCCESS;
  }

  HARDWARE_MONITOR_PROTOCOL protocol{{}, Read, Write};
  std::map<int, uint8_t> registers;
  Writes writes;
};

class FanController : public testing::Test {
 protected:
  FanController() { firmware.handles().Install(&chip.protocol); }

  // The same curve serves as the standard and the manual one, so differences between the writes
  // come from the profile, the variant and the stop.
  Writes Program(uint8_t number, FanProfile profile, FanVariant variant, bool stop = false) {
    FanTable table{.variant = variant, .standard = curve, .manual = curve};
    frontend::ProgramFanFromTable(number, table, profile, stop);
    return std::exchange(chip.writes, {});
  }

  host::Firmware firmware;
  Chip& chip = Resident<Chip>();
  FanCurve curve{{30, 60, 70, 80, 90}, {50, 150, 200, 255, 255}};
};

// Slopes are in eighths of a duty step per degree. From 30 to 60 degrees the duty rises from 50 to
// 150, and 100 * 8 / 30 gives 26. The preset then climbs to 255 at 70 degrees, 105 * 8 / 10 = 84,
// and the change of 84 - 26 = 58 is written with bit 7 set as 0xBA.
TEST_F(FanController, EachProfileWritesItsRegistersInTheChipsOrder) {
  // Bit 7 is set and cleared again at the end of the programming, and the other bits, 0x05 here,
  // have to survive both writes.
  chip.registers[0x00A] = 0x05;
  // clang-format off
  EXPECT_EQ(Program(1, FanProfile::Standard, FanVariant::Pwm),
            (Writes{{0x211, 0}, {0x060, 0x80}, {0x061, 30}, {0x062, 70}, {0x063, 50}, {0x064, 26},
                    {0x065, 0}, {0x210, 60}, {0x213, 0}, {0x211, 0xBA}, {0x215, 0}, {0x219, 0},
                    {0x015, 0x80}, {0x00A, 0x85}, {0x00A, 0x05}}));
  EXPECT_EQ(Program(2, FanProfile::Standard, FanVariant::Dc),
            (Writes{{0x068, 0x80}, {0x069, 30}, {0x06A, 60}, {0x06B, 50}, {0x06C, 54}, {0x06D, 0},
                    {0x221, 0}, {0x225, 0}, {0x229, 0}, {0x016, 0x80}, {0x00A, 0x85},
                    {0x00A, 0x05}}));
  // With all bits set beforehand, the expected 0x80 | 40 shows that the slope replaces the low
  // seven bits and leaves bit 7 alone.
  chip.registers[0x06C] = 0xFF;
  EXPECT_EQ(Program(2, FanProfile::Manual, FanVariant::Dc, /*stop=*/true),
            (Writes{{0x221, 0}, {0x069, 60}, {0x06A, 80}, {0x06B, 150}, {0x06C, 0x80 | 40},
                    {0x220, 70}, {0x223, 0}, {0x221, 0x80 | 4}, {0x225, 0}, {0x229, 0},
                    {0x016, 0x80}, {0x00A, 0x85}, {0x00A, 0x05}, {0x068, 60}}));
  EXPECT_EQ(Program(1, FanProfile::FullSpeed, FanVariant::Pwm),
            (Writes{{0x060, 0x80}, {0x063, 0xFF}, {0x211, 0}, {0x215, 0}, {0x219, 0}}));
  // clang-format on
  EXPECT_EQ(Program(1, FanProfile{9}, FanVariant::Pwm), Writes{});
}

// Too steep is 204 * 8 / 5 = 326, held at 127. Where the upper part is flatter than the lower one,
// a single slope spans both, (255 - 55) * 8 / (70 - 30) = 40, with a change of 0. A curve without
// width takes the steepest slope, 127.
TEST_F(FanController, ManualSlopesSaturateAndNeverFlattenOut) {
  const struct {
    const char* what;
    FanCurve curve;
    int slope, change;
  } cases[] = {
      {"too steep for 8 bits", {{0, 30, 40, 45, 75}, {0, 51, 51, 255, 255}}, 0, 0x80 | 127},
      {"flatter at the top", {{0, 30, 40, 70, 75}, {0, 55, 155, 255, 255}}, 40, 0x80},
      {"no width", {{0, 30, 30, 30, 75}, {0, 55, 155, 255, 255}}, 127, 0x80},
  };
  for (const auto& test : cases) {
    curve = test.curve;
    Program(1, FanProfile::Manual, FanVariant::Pwm);
    EXPECT_EQ(chip.registers[0x064], test.slope) << test.what;
    EXPECT_EQ(chip.registers[0x211], test.change) << test.what;
  }
  curve.temperatures.fill(40);
  Program(1, FanProfile::Standard, FanVariant::Pwm);
  EXPECT_EQ(chip.registers[0x064], 127) << "a preset without width is no division by zero";
}

// Bit 3 is set for Pwm and cleared for Dc, and bit 1 is set for both: 0x100 becomes 0x10A and
// 0x108 becomes 0x102, with 0x100 kept.
TEST_F(FanController, AnOutputModeTouchesOnlyItsHeadersBits) {
  constexpr auto kMemory = host::Hardware::Space::Memory;
  firmware.hardware().Set(kMemory, 0xFEC30000, 0x100, 4);
  firmware.hardware().Set(kMemory, 0xFEC30008, 0x108, 4);
  frontend::SetFanOutputMode(FanOutputRegisters::kProcessorFan, FanVariant::Pwm);
  frontend::SetFanOutputMode(FanOutputRegisters::kChassisFan, FanVariant::Dc);
  EXPECT_EQ(firmware.hardware().Get(kMemory, 0xFEC30000, 4), 0x10AU);
  EXPECT_EQ(firmware.hardware().Get(kMemory, 0xFEC30008, 4), 0x102U);
}

}  // namespace
