#pragma once

#include <memory>

#include "utilities/flash/internet_route.h"

// The Internet route of the firmware update: connect (DHCP, PPPoE or a fixed address), read the
// server's index, and download, check and flash the newest image.
namespace utilities::net {

// Opens the connection page, or reads the index at once over a connection that is still up.
void StartInternetUpdate();

std::unique_ptr<InternetRoute> MakeInternetRoute();

}  // namespace utilities::net
