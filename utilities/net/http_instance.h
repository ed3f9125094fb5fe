#pragma once

#include <functional>
#include <memory>
#include <string>

#include "base/owners.h"
#include "protocols/online_update.h"
#include "uefi/tcp4.h"
#include "utilities/net/net_io.h"
#include "utilities/net/update_index.h"

using Tcp4Child =
    utilities::net::ServiceChild<EFI_TCP4_SERVICE_BINDING_PROTOCOL, EFI_TCP4_PROTOCOL>;

// One connection of the HTTP client to the update server, and what came over it.
struct HttpInstanceData {
  EFI_IP4_IPCONFIG_DATA* routes = nullptr;
  EFI_HANDLE image_handle = nullptr;
  EFI_HANDLE protocol_handle = nullptr;
  EFI_HANDLE device = nullptr;

  // The last index read, and the last download: the archive and the member taken out of it.
  utilities::net::UpdateIndex index;
  PoolBuffer archive;
  PoolBuffer rom;
  std::u16string out_file_name;

  EFI_TCP4_OPTION option{};
  EFI_TCP4_CONFIG_DATA config{};
  std::unique_ptr<utilities::net::Completion> connected;
  std::unique_ptr<utilities::net::Completion> transmitted;
  std::unique_ptr<utilities::net::Completion> received;
  std::unique_ptr<utilities::net::Completion> closed;
  PoolBuffer receive_buffer;
  // Goes before the completions, so that nothing is pending on them when they close.
  std::unique_ptr<Tcp4Child> tcp;
};

namespace utilities::net {

// The body size that the current response announced and what has arrived; both 0 between
// transfers. `on_segment`, when set, is called after each segment, from the receiving loop.
struct TransferProgress {
  uint64_t expected = 0;
  uint64_t received = 0;
  std::function<void()> on_segment;
};
TransferProgress& Progress();

// Whether the instance is the one that the latest HTTPInit made; an earlier one is gone.
bool IsCurrentHttpInstance(const HttpInstanceData* instance);

// How long one whole fetch may take, connection, silences and all, so that a server that trickles
// cannot hold setup. An index is small; an archive of 64 MiB still arrives within its bound over a
// link of 600 kbit/s, a capsule of 8 MiB over one of 80 kbit/s.
inline constexpr uint64_t kIndexFetchBound = Seconds(30);
inline constexpr uint64_t kArchiveFetchBound = Seconds(15 * 60);

// Sends a GET for `path` and receives the whole body, of at most `limit` bytes, within `bound`. A
// connection that the server closed while it was idle is made again once.
Result<PoolBuffer> HttpFetch(HttpInstanceData& http, std::string_view host, std::string_view path,
                             size_t limit, uint64_t bound);

}  // namespace utilities::net
