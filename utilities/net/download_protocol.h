#pragma once

#include <string>
#include <vector>

#include "protocols/online_update.h"
#include "utilities/net/http_instance.h"

namespace utilities::net {

// Fetches, unpacks and copies the update, as the update installs it.
KESTO_DOWNLOAD_PROTOCOL& DownloadProtocol();

// What CopyFileToUsb did.
struct UsbCopies {
  // Of the last volume; EFI_NOT_FOUND without any.
  EFI_STATUS status = EFI_NOT_FOUND;
  // The names ("fs3:\") of the USB volumes that could not take a copy; "[USB]" for one that did
  // not answer when the volumes were listed.
  std::vector<std::u16string> missing;
};

// Writes the last download to every USB volume's root, under the name that the download keeps for
// it: the member taken out (`unzipped`) or the archive. Each volume gets a whole copy or keeps
// what it had.
UsbCopies CopyFileToUsb(const HttpInstanceData& http, bool unzipped);

}  // namespace utilities::net
