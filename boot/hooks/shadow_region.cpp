#include "boot/hooks/shadow_region.h"

#include <array>
#include <string_view>

#include "base/bytes.h"
#include "platform/hardware/hardware.h"
#include "uefi/status.h"

namespace boot {
namespace {

constexpr uint64_t kRegionStart = 0xE0000;
constexpr uint64_t kRegionEnd = 0x100000;

constexpr uint32_t kSystemConfigurationMsr = 0xC0010010;
constexpr uint64_t kFixedRangeDramBits = 0b11 << 18;  // Enable, and let them be changed.
constexpr uint32_t kFirstRangeMsr = 0x26C;
constexpr uint64_t kReadAndWriteDram = 0x1818181818181818;

// One for each 32 KiB of the region.
using FixedRanges = std::array<uint64_t, 4>;

// On any other processor these registers fault.
bool HasDramRangeRegisters() {
  const CpuidResult id = platform::Cpuid(0);
  const std::array vendor{id.ebx, id.edx, id.ecx};
  return SameBytes(BytesOf(vendor), ElementBytes(std::string_view("AuthenticAMD")));
}

// Returns the former values.
FixedRanges ExchangeFixedRanges(FixedRanges ranges) {
  const uint64_t configuration = platform::ReadMsr(kSystemConfigurationMsr);
  platform::WriteMsr(kSystemConfigurationMsr, configuration | kFixedRangeDramBits);
  uint32_t msr = kFirstRangeMsr;
  for (uint64_t& range : ranges) {
    const uint64_t former = platform::ReadMsr(msr);
    platform::WriteMsr(msr++, range);
    range = former;
  }
  platform::WriteMsr(kSystemConfigurationMsr, configuration);
  return ranges;
}

// Returns the ranges that close it again.
FixedRanges SetShadowRegionWritable() {
  FixedRanges writable{};
  writable.fill(kReadAndWriteDram);
  return ExchangeFixedRanges(writable);
}

}  // namespace

EFI_STATUS ZeroShadowRegion(uint64_t address, uint64_t size) {
  if (address < kRegionStart || address > kRegionEnd || size > kRegionEnd - address) {
    return EFI_INVALID_PARAMETER;
  }
  if (!HasDramRangeRegisters()) return EFI_UNSUPPORTED;

  const FixedRanges former = SetShadowRegionWritable();
  for (uint64_t i = 0; i < size; ++i) platform::WriteMmio8(address + i, 0);
  ExchangeFixedRanges(former);
  return EFI_SUCCESS;
}

}  // namespace boot
