#include "board/legacy/shadow_ram.h"

#include "base/resident.h"
#include "board/board.h"
#include "board/hardware/hardware_bus.h"
#include "protocols/legacy_region.h"

namespace board {
namespace {

// One fixed-range register's worth; each of its bytes rules 4 KiB.
constexpr uint32_t kStart = 0xE0000;
constexpr size_t kSize = 0x8000;
constexpr size_t kRangeSize = 0x1000;

constexpr uint32_t kSystemConfigurationMsr = 0xC0010010;
constexpr uint64_t kDramBitsChangeable = 1 << 19;
constexpr uint32_t kFixedRangeMsr = 0x26C;
constexpr uint64_t kWriteProtected = 0x1515151515151515;
constexpr uint64_t kWritesGoToDram = 0x08;

class ShadowRam final : public SimulatedDevice {
 public:
  Result<uint32_t> Store(ByteSpan data, size_t alignment) {
    if (alignment == 0) return Error(EFI_INVALID_PARAMETER);
    size_t offset = 0;
    for (; offset < used_.size(); offset += alignment) {
      const ByteSpan rest = ByteSpan(used_).subspan(offset);
      if (rest.size() >= data.size() && SameBytes(rest.first(data.size()), data)) {
        return static_cast<uint32_t>(kStart + offset);
      }
    }
    if (offset > kSize || data.size() > kSize - offset) return Error(EFI_OUT_OF_RESOURCES);
    used_.resize(offset);
    used_.insert(used_.end(), data.begin(), data.end());
    return static_cast<uint32_t>(kStart + offset);
  }

  std::optional<uint32_t> ReadMemory(uint64_t address, uint8_t width) override {
    if (!Holds(address, width)) return std::nullopt;
    uint32_t value = 0;
    std::memcpy(&value, &used_[address - kStart], width);
    return value;
  }

  bool WriteMemory(uint64_t address, uint8_t width, uint32_t value) override {
    if (!Holds(address, width)) return false;
    const size_t offset = address - kStart;
    if ((ranges_ >> (offset / kRangeSize * 8) & kWritesGoToDram) != 0) {
      std::memcpy(&used_[offset], &value, width);
    }
    return true;
  }

  std::optional<uint64_t> ReadMsr(uint32_t index) override {
    if (index == kSystemConfigurationMsr) return configuration_;
    if (index == kFixedRangeMsr) return ranges_;
    return std::nullopt;
  }

  bool WriteMsr(uint32_t index, uint64_t value) override {
    if (index == kSystemConfigurationMsr) configuration_ = value;
    if (index == kFixedRangeMsr && (configuration_ & kDramBitsChangeable) != 0) ranges_ = value;
    return index == kSystemConfigurationMsr || index == kFixedRangeMsr;
  }

 private:
  bool Holds(uint64_t address, size_t width) const {
    return address >= kStart && address + width <= kStart + used_.size();
  }

  Bytes used_;
  uint64_t configuration_ = 0;
  uint64_t ranges_ = kWriteProtected;
};

EFI_STATUS EFIAPI CopyIn(const void* source, size_t alignment, size_t size,
                         LegacyRegionPlace* place) {
  const uint32_t address =
      TRY(StoreInShadowRam({static_cast<const uint8_t*>(source), size}, alignment));
  if (place != nullptr) *place = {address, size};
  return EFI_SUCCESS;
}

struct LegacyRegion {
  ShadowRam memory;
  LEGACY_REGION_PROTOCOL protocol{nullptr, CopyIn};
};

}  // namespace

EFI_STATUS StartShadowRam() {
  LegacyRegion& region = Resident<LegacyRegion>();
  AttachDevice(region.memory);
  return Publish(&region.protocol).status();
}

Result<uint32_t> StoreInShadowRam(ByteSpan data, size_t alignment) {
  return Resident<LegacyRegion>().memory.Store(data, alignment);
}

}  // namespace board
