#pragma once

#include <memory>

#include "utilities/flash/internet_route.h"
#include "utilities/net/dhcp_result.h"

// The Internet route of the firmware update: connect (DHCP, PPPoE or a fixed address), read the
// server's index, and download, check and flash the newest image.
namespace utilities::net {

// Offers to switch the network stack on and restart; true when it runs already.
bool EnableNetworkStack();
// Opens the connection page, or reads the index at once over a connection that is still up.
void StartInternetUpdate();

std::unique_ptr<InternetRoute> MakeInternetRoute();

// A PPPoE link joins the machine to the access concentrator alone: the smallest subnet in which
// both ends are hosts, with the default route through the concentrator. When it named no address
// of its own, only the own address remains.
Ipv4Settings PointToPointSettings(EFI_IPv4_ADDRESS own, EFI_IPv4_ADDRESS peer);

}  // namespace utilities::net
