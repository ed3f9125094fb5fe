// The update server's index of images, and the download path made of each entry in it.

#include "utilities/net/update_index.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto index =
      utilities::net::AnalyzeIdx(std::string_view(reinterpret_cast<const char*>(data), size));
  for (const utilities::net::UpdateIndexEntry& entry : index.entries) {
    (void)utilities::net::DownloadPathOf(entry);
  }
  (void)utilities::net::DownloadPathOf(index.newest);
  return 0;
}
