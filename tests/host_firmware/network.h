#pragma once

#include <deque>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/bytes.h"
#include "uefi/dhcp4.h"
#include "uefi/tcp4.h"
#include "uefi/udp4.h"

namespace host {

class Firmware;

// A network card whose DHCPv4, UDPv4 and TCPv4 services talk to peers that a test scripts. The
// peers answer in virtual time, which moves while the code under test polls.
class Network {
 public:
  struct Lease {
    EFI_IPv4_ADDRESS address;
    EFI_IPv4_ADDRESS subnet_mask;
    EFI_IPv4_ADDRESS router;
    uint64_t delay_ms = 1500;
    bool binds = true;  // False: the server answers, then declines.
  };
  struct Datagram {
    EFI_IPv4_ADDRESS from;
    EFI_IPv4_ADDRESS to;
    uint16_t port;
    Bytes data;
    uint64_t sent_ms;
  };
  // A response to one request: what the server sends, piece by piece, and whether it closes then.
  struct Response {
    std::vector<std::string> segments;
    bool close = false;
    uint64_t pause_ms = 5;  // Before each segment.
  };
  // How the client ended a connection: Dropped is a child reset or gone while connected, which
  // on a real stack tells the server nothing.
  enum class End : uint8_t { Open, Closed, Reset, Dropped };
  struct Connection {
    EFI_IPv4_ADDRESS station;
    EFI_IPv4_ADDRESS remote;
    uint16_t port;
    std::vector<std::string> requests;
    End end = End::Open;
  };
  struct Route {
    EFI_IPv4_ADDRESS subnet, mask, gateway;
  };
  enum class Answer : uint8_t { Accept, Refuse, Ignore };

  // The card sits in PCI slot `slot`; a second card needs a slot of its own.
  explicit Network(Firmware& firmware, uint8_t slot = 3);
  // Releases the code's residents first: they hold children of these services.
  ~Network();
  Network(const Network&) = delete;
  Network& operator=(const Network&) = delete;

  EFI_HANDLE device() const { return device_; }
  // Puts the card back, without children, after a reboot has taken every fake away.
  void PlugIn();

  // The DHCP server: none when empty.
  std::optional<Lease> lease;
  std::vector<uint8_t> requested_options;  // Of the last Configure.
  // Each datagram sent; the peer may answer it.
  std::function<std::optional<Bytes>(const Datagram&)> udp_peer;
  std::vector<Datagram> datagrams;
  // Each whole request on a connection; the peer answers it.
  Answer connect_answer = Answer::Accept;
  std::function<Response(Connection&, const std::string& request)> http_peer;
  std::vector<Connection> connections;
  std::vector<Route> routes;
  // Server-side closes of connections that are idle, from now on.
  void DropIdleConnections();

  size_t live_children() const;
  size_t pending_tokens() const;

  struct Child;
  struct UdpChild;
  struct TcpChild;
  struct DhcpChild;
  template <class Binding>
  struct ServiceBinding;

 private:
  friend struct Child;
  friend struct UdpChild;
  friend struct TcpChild;
  friend struct DhcpChild;

  Firmware& firmware_;
  uint8_t slot_;
  EFI_HANDLE device_ = nullptr;
  std::list<std::unique_ptr<Child>> children_;
  std::unique_ptr<ServiceBinding<EFI_DHCP4_SERVICE_BINDING_PROTOCOL>> dhcp_binding_;
  std::unique_ptr<ServiceBinding<EFI_UDP4_SERVICE_BINDING_PROTOCOL>> udp_binding_;
  std::unique_ptr<ServiceBinding<EFI_TCP4_SERVICE_BINDING_PROTOCOL>> tcp_binding_;
};

}  // namespace host
