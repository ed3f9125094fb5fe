#pragma once

#include <array>
#include <functional>
#include <string>

#include "frontend/tree/layout.h"

namespace utilities::net {

enum class ConnectionMethod : uint8_t { None = 0, Dhcp = 1, Pppoe = 2, FixedIp = 3 };

// One of the page's panels is shown at a time, in the same place.
enum class ConnectionPanel : uint8_t { Type, PppoeAccount, FixedIp, LatestFile, Result };

enum class ConnectionNode : uint32_t {
  DhcpButton = 1,
  PppoeButton,
  FixedIpButton,
  Account,
  Password,
  Octet,  // Sixteen of them: address, mask, gateway and DNS server, four each.
  DownloadButton,
  ResultOk,
  BusySign,
};

inline constexpr size_t kOctetCount = 16;

// What the page shows; it outlives the page.
struct ConnectionView {
  ConnectionPanel panel = ConnectionPanel::Type;
  ConnectionMethod pending = ConnectionMethod::None;  // The armed method button.
  std::u16string latest_name;
  bool downloading = false;
  bool busy = false;  // Waiting on the network.
  std::array<StringId, 2> result{};
  std::array<uint16_t, kOctetCount>* octets = nullptr;
};

struct ConnectionActions {
  std::function<void(ConnectionMethod)> choose_method;
  std::function<void()> next;
  std::function<void()> cancel;
  std::function<void()> back;
  std::function<void()> details_ok;
  std::function<void()> download;
  std::function<void()> result_ok;
};

// The account boxes take at most the given number of characters.
frontend::Layout BuildConnectionPage(const ConnectionView& view, const ConnectionActions& actions,
                                     size_t account_length, size_t password_length);

}  // namespace utilities::net
