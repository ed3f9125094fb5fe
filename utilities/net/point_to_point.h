#pragma once

#include "uefi/network.h"
#include "utilities/net/dhcp_result.h"

namespace utilities::net {

// A PPPoE link joins the machine to the access concentrator alone: the smallest subnet in which
// both ends are hosts, with the default route through the concentrator. When it named no address
// of its own, only the own address remains.
Ipv4Settings PointToPointSettings(EFI_IPv4_ADDRESS own, EFI_IPv4_ADDRESS peer);

}  // namespace utilities::net
