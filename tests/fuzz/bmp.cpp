// Bitmap files: logos and pictures that the user or the board supplies.

#include "boot/images/bmp.h"

#include <cstddef>
#include <cstdint>

#include "tests/host_firmware/firmware.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The pictures and unpacked sections come from its pool. One for the whole run: the readers keep
  // nothing, and a fresh one for each input would cost more than the input.
  static host::Firmware firmware;
  (void)boot::ConvertBmpToBlt(ByteSpan(data, size));
  return 0;
}
