#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace frontend {

// A drive's answer to IDENTIFY DEVICE.
struct AtaIdentify {
  // Without trailing blanks.
  std::u16string Model() const;
  bool IsPacketDevice() const;
  uint64_t CapacityInBytes() const;

  std::array<uint16_t, 256> words;
};
static_assert(sizeof(AtaIdentify) == 512);

// In gigabytes of 10^9 bytes, such as "1000.2GB"; below one, in megabytes of 10^6, such as
// "67.1MB".
std::u16string CapacityText(uint64_t bytes);

}  // namespace frontend
