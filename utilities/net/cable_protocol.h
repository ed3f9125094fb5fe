#pragma once

#include "protocols/online_update.h"

namespace utilities::net {

// The DHCP client of the online update, as the update installs it.
KESTO_CABLE_PROTOCOL& CableProtocol();

}  // namespace utilities::net
