#include "board/loader/emulator_files.h"

#include "base/byte_reader.h"
#include "platform/hardware/hardware.h"
#include "platform/text/strings.h"

namespace board {
namespace {

constexpr uint16_t kDmaAddressPort = 0x514;
constexpr uint16_t kDirectoryItem = 0x19;
constexpr uint32_t kDmaRead = 0x02;
constexpr uint32_t kDmaSelect = 0x08;
constexpr size_t kNameSize = 56;

// Big-endian, like all of this device's numbers. The device clears `control` when it has finished.
struct DmaRequest {
  uint32_t control;
  uint32_t length;
  uint64_t address;
};

Result<PoolBuffer> ReadItem(uint16_t item, uint32_t size) {
  PoolBuffer data = TRY(PoolBuffer::Allocate(size));
  volatile DmaRequest request{__builtin_bswap32(item << 16 | kDmaSelect | kDmaRead),
                              __builtin_bswap32(size),
                              __builtin_bswap64(reinterpret_cast<uint64_t>(data.data()))};
  const auto address = reinterpret_cast<uint64_t>(&request);
  HARDWARE_ACCESS_PROTOCOL& hardware = platform::NativeHardware();
  hardware.WritePort(&hardware, kDmaAddressPort, 4, __builtin_bswap32(address >> 32));
  hardware.WritePort(&hardware, kDmaAddressPort + 4, 4, __builtin_bswap32(address));
  if (request.control != 0) return Error(EFI_DEVICE_ERROR);
  return data;
}

}  // namespace

Result<PoolBuffer> ReadEmulatorFile(std::string_view name) {
  // Bytes past the end of an item read as zeros.
  constexpr uint32_t kLargestDirectory = 64 * 1024;
  const PoolBuffer directory = TRY(ReadItem(kDirectoryItem, kLargestDirectory));
  ByteReader in(directory.bytes());
  for (uint32_t files = TRY(in.BeU32()); files > 0; --files) {
    const uint32_t size = TRY(in.BeU32());
    const uint16_t item = TRY(in.BeU16());
    TRY(in.Skip(2));
    if (platform::AsciiField(TRY(in.Bytes(kNameSize))) == name) return ReadItem(item, size);
  }
  return Error(EFI_NOT_FOUND);
}

}  // namespace board
