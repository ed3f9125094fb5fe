// HTTP responses as the connection delivers them: the first byte sets the size of the segments
// that the rest arrives in, so that headers and bodies are cut at every place.

#include "utilities/net/http_message.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "tests/host_firmware/firmware.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static host::Firmware firmware;  // The body comes from its pool.
  if (size == 0) return 0;
  const size_t segment = data[0] + 1;
  ByteSpan rest(data + 1, size - 1);
  (void)utilities::net::GetResponseCode(
      std::string_view(reinterpret_cast<const char*>(rest.data()), rest.size()));

  utilities::net::HttpResponse response(4096);
  for (size_t at = 0; at < rest.size(); at += segment) {
    const auto taken = response.Take(rest.subspan(at, std::min(segment, rest.size() - at)));
    if (!taken.ok() || *taken) break;
  }
  if (response.complete()) (void)response.TakeBody();
  return 0;
}
