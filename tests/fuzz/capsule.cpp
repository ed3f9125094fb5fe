// Update capsules that the user brings: the header, and the search through its volumes for the
// flash driver that the capsule carries.

#include "utilities/flash/capsule.h"

#include <cstddef>
#include <cstdint>

#include "tests/host_firmware/firmware.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static host::Firmware firmware;  // Its loader knows no executable, so nothing found is started.
  (void)utilities::LoadCapsuleFlashDriver(ByteSpan(data, size));
  return 0;
}
