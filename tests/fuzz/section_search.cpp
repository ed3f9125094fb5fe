// Firmware images and capsules: volumes, files and sections, nested and packed.

#include "utilities/flash/section_search.h"

#include <cstddef>
#include <cstdint>
#include <optional>

#include "tests/host_firmware/firmware.h"

namespace {

constexpr Guid kAnyFile{"8C8CE578-8A3D-4F1C-9935-896185C32DD3"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The pictures and unpacked sections come from its pool. One for the whole run: the readers keep
  // nothing, and a fresh one for each input would cost more than the input.
  static host::Firmware firmware;
  ByteSpan image(data, size);
  (void)utilities::FindFirmwareVolume(image, kAnyFile);
  (void)utilities::FindCapsuleFileSection(image, std::nullopt, EFI_SECTION_RAW);
  (void)utilities::FindCapsuleFileSection(image, kAnyFile, EFI_SECTION_PE32);
  return 0;
}
