#include "board/policy/cmos.h"

#include "base/resident.h"
#include "board/board.h"
#include "board/hardware/hardware_bus.h"
#include "platform/firmware/variables.h"

namespace board {
namespace {

constexpr uint16_t kIndexPort = 0x72;
constexpr uint16_t kDataPort = 0x73;
constexpr platform::VariableName kBattery{u"Cmos", kBoardVariableGuid};

class Cmos final : public SimulatedDevice {
 public:
  uint8_t Get(uint8_t index) const { return bank_[index % bank_.size()]; }

  void Set(uint8_t index, uint8_t value) {
    if (std::exchange(bank_[index % bank_.size()], value) == value) return;
    platform::WriteVariableAs(kBattery, platform::kStoredVariable, bank_);
  }

  std::optional<uint32_t> ReadPort(uint16_t port, uint8_t /*width*/) override {
    if (port == kIndexPort) return index_;
    if (port == kDataPort) return Get(index_);
    return std::nullopt;
  }

  bool WritePort(uint16_t port, uint8_t /*width*/, uint32_t value) override {
    if (port == kIndexPort) index_ = static_cast<uint8_t>(value);
    if (port == kDataPort) Set(index_, static_cast<uint8_t>(value));
    return port == kIndexPort || port == kDataPort;
  }

 private:
  using Bank = std::array<uint8_t, 128>;

  Bank bank_ = platform::ReadVariableAs<Bank>(kBattery).value_or({});
  uint8_t index_ = 0;
};

}  // namespace

EFI_STATUS StartCmos() {
  AttachDevice(Resident<Cmos>());
  return EFI_SUCCESS;
}

void MarkSetupOpen() {
  constexpr uint8_t kFlagsByte = 0x84;
  constexpr uint8_t kSetupOpen = 1 << 1;
  Cmos& cmos = Resident<Cmos>();
  cmos.Set(kFlagsByte, cmos.Get(kFlagsByte) | kSetupOpen);
}

}  // namespace board
