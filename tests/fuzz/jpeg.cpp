// JPEG files: their markers, and the whole decode into a picture.

#include "boot/images/jpeg.h"

#include <cstddef>
#include <cstdint>

#include "tests/host_firmware/firmware.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The pictures and unpacked sections come from its pool. One for the whole run: the readers keep
  // nothing, and a fresh one for each input would cost more than the input.
  static host::Firmware firmware;
  ByteSpan file(data, size);
  (void)boot::ParseJfifMarkers(file);
  (void)boot::DecodeJpegToBlt(file);
  return 0;
}
