#pragma once

#include "protocols/online_update.h"

namespace utilities::net {

// The HTTP client of the online update, as the update installs it.
KESTO_HTTP_PROTOCOL& HttpProtocol();

}  // namespace utilities::net
