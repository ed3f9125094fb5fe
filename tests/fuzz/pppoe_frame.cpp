// PPPoE discovery and session frames, and the tags of a discovery frame.

#include "utilities/net/pppoe_frame.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ByteSpan bytes(data, size);
  if (auto frame = utilities::net::ParsePppoeFrame(bytes); frame.ok()) {
    (void)utilities::net::ParsePppoeTags(frame->payload);
  }
  (void)utilities::net::ParsePppoeTags(bytes);
  return 0;
}
