// PPP packets and their options, as a peer sends them in PPPoE session frames.

#include "utilities/net/ppp_packet.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ByteSpan bytes(data, size);
  if (auto packet = utilities::net::ParsePppPacket(bytes); packet.ok()) {
    (void)utilities::net::ParsePppOptions(packet->data);
  }
  (void)utilities::net::ParsePppOptions(bytes);
  return 0;
}
