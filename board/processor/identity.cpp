#include "board/processor/identity.h"

#include "base/resident.h"
#include "board/board.h"
#include "board/hardware/hardware_bus.h"
#include "protocols/board_readings.h"

namespace board {
namespace {

constexpr uint32_t kSignatureLeaf = 0x80000001;
constexpr uint32_t kFirstNameLeaf = 0x80000002;
constexpr uint32_t kLastNameLeaf = 0x80000004;
constexpr uint32_t kFamily17hModel01h = 0x00800F11;
constexpr uint32_t kPackageTypeField = 0xF0000000;
constexpr uint32_t kBoardPackage = 0x20000000;
constexpr ProcessorNameRecord kName{"Kesto K8 3600 Eight-Core Processor"};

EFI_STATUS EFIAPI GetName(PROCESSOR_NAME_PROTOCOL* /*self*/, size_t processor,
                          const ProcessorNameRecord** record) {
  if (processor != 0) return EFI_NOT_FOUND;
  *record = &kName;
  return EFI_SUCCESS;
}

class Processor final : public SimulatedDevice {
 public:
  void AmendCpuid(uint32_t leaf, CpuidResult& result) override {
    if (leaf == kSignatureLeaf) {
      result.eax = kFamily17hModel01h;
      result.ebx = (result.ebx & ~kPackageTypeField) | kBoardPackage;
    } else if (leaf >= kFirstNameLeaf && leaf <= kLastNameLeaf) {
      std::memcpy(&result, kName.name + (leaf - kFirstNameLeaf) * sizeof(result), sizeof(result));
    }
  }

  PROCESSOR_NAME_PROTOCOL name{GetName};
};

}  // namespace

EFI_STATUS StartProcessorIdentity() {
  AttachDevice(Resident<Processor>());
  return Publish(&Resident<Processor>().name).status();
}

}  // namespace board
