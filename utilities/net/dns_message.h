#pragma once

#include <cstdint>
#include <string_view>

#include "base/bytes.h"
#include "base/result.h"
#include "uefi/network.h"

// The DNS messages of the update's resolver: one question for an IPv4 address, and the answer
// that it is looked for in. Nothing here touches the network.
namespace utilities::net {

inline constexpr uint16_t kDnsPort = 53;
// A query is built in this much room, so a name encodes to at most 111 bytes.
inline constexpr size_t kDnsQueryLimit = 128;
inline constexpr size_t kDnsLabelLimit = 31;

// A standard query, recursion desired, for the A record of `host`. EFI_INVALID_PARAMETER for a
// name with an empty or over-long label, or one that does not fit the query.
Result<Bytes> BuildDnsQuery(std::string_view host, uint16_t id);

// The address in a reply to `query`. EFI_PROTOCOL_ERROR when the reply does not answer this
// query (id, flags, question); EFI_NOT_FOUND when it holds no A record of class IN. `why`, when
// given, receives the line for the debug output that says what was wrong.
Result<EFI_IPv4_ADDRESS> ReadDnsAnswer(ByteSpan query, ByteSpan reply,
                                       std::u16string_view* why = nullptr);

}  // namespace utilities::net
