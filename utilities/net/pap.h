#pragma once

#include <cstdint>
#include <string_view>

#include "base/bytes.h"

// Password authentication: the client sends its name and password in the clear, as the peer
// asked for it; the peer answers with an Authenticate-Ack or -Nak.
namespace utilities::net {

enum class PapCode : uint8_t { AuthenticateRequest = 1, AuthenticateAck = 2, AuthenticateNak = 3 };

// The whole PPP packet of an Authenticate-Request. Name and password are at most 255 bytes each.
Bytes BuildPapRequest(uint8_t identifier, std::string_view name, std::string_view password);

}  // namespace utilities::net
