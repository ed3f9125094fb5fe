#pragma once

#include "protocols/online_update.h"

namespace utilities::net {

// The DNS client of the online update, as the update installs it.
KESTO_DNS_PROTOCOL& DnsProtocol();

}  // namespace utilities::net
