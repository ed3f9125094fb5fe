/*
 * Simulates the monitor chip as banks of byte registers, reached through the protocol, and two
 * 32-bit output words, reached by memory address. One resident object holds them all, so a
 * register written through the protocol counts in the next duty that ProgrammedDuty works out.
 * StartFanController attaches the chip to the bus before it publishes the protocol.
 */
#include "board/sensors/fan_controller.h"

#include <algorithm>

#include "base/resident.h"
#include "board/board.h"
#include "board/diagnostics/debug_log.h"
#include "board/hardware/hardware_bus.h"

namespace board {
namespace {

constexpr uint8_t kBanks = 3;

EFI_STATUS EFIAPI ReadRegister(uint8_t bank, uint8_t index, uint8_t* value) {
  if (bank >= kBanks) return EFI_INVALID_PARAMETER;
  *value = MonitorRegisterAt({bank, index});
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI WriteRegister(uint8_t bank, uint8_t index, uint8_t value) {
  if (bank >= kBanks) return EFI_INVALID_PARAMETER;
  Log(u"fans: register %d.%02X = %02X", bank, index, value);
  MonitorRegisterAt({bank, index}) = value;
  return EFI_SUCCESS;
}

struct FanController final : SimulatedDevice {
  uint32_t* OutputRegisterAt(uint64_t address) {
    if (address == FanOutputRegisters::kDriven) return &driven;
    return address == FanOutputRegisters::kPwm ? &pwm : nullptr;
  }

  // Null from OutputRegisterAt marks an address outside the two output words, which is reported as
  // not handled. The width is ignored: a whole word is read or written.
  std::optional<uint32_t> ReadMemory(uint64_t address, uint8_t /*width*/) override {
    const uint32_t* output = OutputRegisterAt(address);
    return output != nullptr ? std::optional(*output) : std::nullopt;
  }

  bool WriteMemory(uint64_t address, uint8_t /*width*/, uint32_t value) override {
    uint32_t* output = OutputRegisterAt(address);
    if (output != nullptr) *output = value;
    return output != nullptr;
  }

  HARDWARE_MONITOR_PROTOCOL protocol{{}, ReadRegister, WriteRegister};
  uint8_t registers[kBanks][256] = {};
  uint32_t driven = 0;
  uint32_t pwm = 0;
};

FanController& Chip() { return Resident<FanController>(); }

}  // namespace

EFI_STATUS StartFanController() {
  AttachDevice(Chip());
  return Publish(&Chip().protocol).status();
}

// The bank must be below kBanks; ReadRegister and WriteRegister check that before they call.
uint8_t& MonitorRegisterAt(MonitorRegister where) {
  return Chip().registers[where.bank][where.index];
}

int ProgrammedDuty(uint8_t number, int degrees) {
  const FanRegisters fan(number);
  const int control = MonitorRegisterAt(fan.control());
  // Unless it is kAutomatic, the control register holds the temperature below which the fan stands
  // still.
  if (control != FanRegisters::kAutomatic && degrees < control) return 0;
  if (degrees >= MonitorRegisterAt(fan.full_temperature())) return kFullDuty;

  const auto degrees_above = [degrees](MonitorRegister start) {
    return std::max(degrees - MonitorRegisterAt(start), 0);
  };
  // Slopes are in eighths of a duty step per degree: start duty 60, slope 16 and 10 degrees above
  // the start give 60 + 160 / 8 = 80.
  const int first_slope = MonitorRegisterAt(fan.slope()) & FanRegisters::kSlopeMask;
  int eighths = first_slope * degrees_above(fan.start_temperature());
  const int change = MonitorRegisterAt(fan.slope_change());
  if ((change & FanRegisters::kEnableBit) != 0) {
    // The change is a wrapped difference, so the second slope may be the smaller: 20 plus 0xF8 is
    // 0x10C, whose low bits are 12.
    const int second_slope = (first_slope + change) & FanRegisters::kSlopeMask;
    eighths += (second_slope - first_slope) * degrees_above(fan.bend_temperature());
  }
  return std::clamp<int>(MonitorRegisterAt(fan.start_duty()) + eighths / 8, 0, kFullDuty);
}

// A header that was never set reads as Dc, since the word starts at zero.
FanVariant OutputVariant(uint32_t header) {
  return (Chip().pwm & header) != 0 ? FanVariant::Pwm : FanVariant::Dc;
}

void SetOutputVariant(uint32_t header, FanVariant variant) {
  Chip().driven |= header;
  Chip().pwm = variant == FanVariant::Pwm ? Chip().pwm | header : Chip().pwm & ~header;
}

}  // namespace board
