#include "board/memory/memory_controller.h"

#include "base/resident.h"
#include "board/hardware/hardware_bus.h"
#include "board/processor/operating_point.h"
#include "platform/firmware/variables.h"

namespace board {
namespace {

using forms::mainboard::Timing;

constexpr uint64_t kIndexRegister = 0xF80000B8;
constexpr uint64_t kDataRegister = 0xF80000BC;
constexpr uint32_t kChannelBases[] = {0x50000, 0x150000};

struct Register {
  uint32_t offset;
  uint32_t value;
};

std::vector<Register> Train(const Timing& set, uint32_t mhz) {
  // A setting, or else the clocks that the given time takes. Two transfers make a clock.
  const auto timed = [mhz](uint32_t setting, uint32_t nanoseconds) {
    return setting != 0 ? setting : (nanoseconds * mhz + 1999) / 2000;
  };
  const auto fixed = [](uint32_t setting, uint32_t clocks) {
    return setting != 0 ? setting : clocks;
  };
  return {
      {0x200, mhz * 3 / 200},
      {0x204, timed(set.cas, 14) | timed(set.active, 33) << 8 | timed(set.rcd_read, 14) << 16 |
                  timed(set.rcd_write, 14) << 24},
      {0x208, timed(set.row_cycle, 47) | timed(set.precharge, 14) << 16},
      {0x20C, timed(set.rrd_short, 3) | timed(set.rrd_long, 5) << 8 |
                  timed(set.read_to_precharge, 7) << 24},
      {0x210, timed(set.four_activate, 21)},
      {0x214,
       timed(set.write_latency, 10) | timed(set.wtr_short, 2) << 8 | timed(set.wtr_long, 7) << 16},
      {0x218, timed(set.write_recovery, 15)},
      {0x21C, fixed(set.page_close, 0) << 20},
      {0x220, fixed(set.read_other_module, 4) | fixed(set.read_same_module, 4) << 8 |
                  fixed(set.read_same_rank, 1) << 16 | fixed(set.read_same_group, 3) << 24},
      {0x224, fixed(set.write_other_module, 6) | fixed(set.write_same_module, 6) << 8 |
                  fixed(set.write_same_rank, 1) << 16 | fixed(set.write_same_group, 3) << 24},
      {0x228, fixed(set.write_read, 3) | fixed(set.read_write, 7) << 8},
      {0x254, timed(set.clock_enable, 5) << 24},
      {0x260,
       timed(set.refresh, 350) | timed(set.refresh2, 260) << 11 | timed(set.refresh4, 160) << 22},
  };
}

class MemoryController final : public SimulatedDevice {
 public:
  std::optional<uint32_t> ReadMemory(uint64_t address, uint8_t /*width*/) override {
    if (address == kIndexRegister) return index_;
    if (address != kDataRegister) return std::nullopt;
    for (const uint32_t base : kChannelBases) {
      for (const Register& trained : registers_) {
        if (base + trained.offset == index_) return trained.value;
      }
    }
    return 0;
  }

  bool WriteMemory(uint64_t address, uint8_t /*width*/, uint32_t value) override {
    if (address == kIndexRegister) index_ = value;
    return address == kIndexRegister;
  }

 private:
  std::vector<Register> registers_ =
      Train(platform::ReadRecordVariable<Timing>().value_or({}), OperatingPoint().memory_frequency);
  uint32_t index_ = 0;
};

}  // namespace

EFI_STATUS StartMemoryController() {
  AttachDevice(Resident<MemoryController>());
  return EFI_SUCCESS;
}

}  // namespace board
