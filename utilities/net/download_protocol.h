#pragma once

#include "protocols/online_update.h"

namespace utilities::net {

// Fetches, unpacks and copies the update, as the update installs it.
KESTO_DOWNLOAD_PROTOCOL& DownloadProtocol();

}  // namespace utilities::net
