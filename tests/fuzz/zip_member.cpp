// ZIP archives that the update server sends: the first member's header, its deflated data and
// checksum, and the name that it is stored under.

#include "utilities/net/zip_member.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "tests/host_firmware/firmware.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static host::Firmware firmware;  // The unpacked member comes from its pool.
  (void)utilities::net::UnzipFirstMember(ByteSpan(data, size), 1 << 20);
  (void)utilities::net::PlainFileName(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
