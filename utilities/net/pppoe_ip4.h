#pragma once

#include "base/guid.h"
#include "uefi/network.h"

// The client keeps an IPv4 child on its card for as long as it runs, so that the IPv4 driver
// stays bound there; it calls nothing of the child, so only the GUIDs are needed.
namespace utilities::net {

struct Ip4ServiceBinding : EFI_SERVICE_BINDING_PROTOCOL {
  static constexpr Guid kGuid{"C51711E7-B4BF-404A-BFB8-0A048EF1FFE4"};
};

inline constexpr Guid kIp4ProtocolGuid{"41D94CD2-35B6-455A-8258-D4E51334AADD"};

}  // namespace utilities::net
