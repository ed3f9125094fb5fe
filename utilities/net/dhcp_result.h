#pragma once

#include "base/result.h"
#include "uefi/dhcp4.h"
#include "uefi/ip4_config.h"

namespace utilities::net {

// What a DHCP lease gives an interface.
struct Ipv4Settings {
  EFI_IPv4_ADDRESS station{};
  EFI_IPv4_ADDRESS subnet_mask{};
  EFI_IPv4_ADDRESS gateway{};  // 0.0.0.0: no default route.
};

// The lease of a client that is bound; EFI_NO_RESPONSE for one that is not (yet).
Result<Ipv4Settings> BoundSettings(const EFI_DHCP4_MODE_DATA& mode);

// The settings as the update's clients take them: one default route through the gateway, in a
// route table that the caller frees with FreePool.
EFI_STATUS FillIpConfig(const Ipv4Settings& settings, EFI_IP4_IPCONFIG_DATA& config);

}  // namespace utilities::net
