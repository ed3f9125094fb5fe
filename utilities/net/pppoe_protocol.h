#pragma once

#include "protocols/online_update.h"

namespace utilities::net {

// The PPPoE client's interface, as the online update installs it.
KESTO_PPPOE_PROTOCOL& PppoeProtocol();

}  // namespace utilities::net
