#pragma once

#include <cstdint>
#include <string_view>

#include "base/bytes.h"
#include "base/result.h"
#include "utilities/net/md5.h"
#include "utilities/net/ppp_packet.h"

// Challenge-handshake authentication with MD5: the password never goes on the wire, only the
// digest of the challenge's identifier, the password and the challenge value.
namespace utilities::net {

enum class ChapCode : uint8_t { Challenge = 1, Response = 2, Success = 3, Failure = 4 };

Md5Digest ChapDigest(uint8_t identifier, std::string_view password, ByteSpan challenge);

// The whole PPP packet that answers a Challenge. Fails with EFI_PROTOCOL_ERROR when the
// challenge's value does not fit its data, or is empty.
Result<Bytes> BuildChapResponse(const PppPacket& challenge, std::string_view name,
                                std::string_view password);

}  // namespace utilities::net
