#pragma once

#include "protocols/online_update.h"
#include "utilities/net/http_instance.h"

namespace utilities::net {

// Fetches, unpacks and copies the update, as the update installs it.
KESTO_DOWNLOAD_PROTOCOL& DownloadProtocol();

// Writes the last download to every USB volume's root, under the name that the download keeps for
// it: the member taken out (`unzipped`) or the archive. Each volume gets a whole copy or keeps
// what it had; the status is that of the last volume.
EFI_STATUS CopyFileToUsb(const HttpInstanceData& http, bool unzipped);

}  // namespace utilities::net
