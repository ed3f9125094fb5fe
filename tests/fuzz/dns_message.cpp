// DNS replies to the resolver's query. The first byte is the length of the host name that the
// query asks for, taken from the bytes after it; the rest is the reply.

#include "utilities/net/dns_message.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const size_t name_size = std::min<size_t>(data[0], size - 1);
  const std::string_view host(reinterpret_cast<const char*>(data + 1), name_size);
  const ByteSpan reply(data + 1 + name_size, size - 1 - name_size);
  const auto query = utilities::net::BuildDnsQuery(host, 0x4B53);
  if (query.ok()) (void)utilities::net::ReadDnsAnswer(*query, reply);
  // A reply checked against itself reaches the answers whatever the query was.
  (void)utilities::net::ReadDnsAnswer(reply, reply);
  return 0;
}
