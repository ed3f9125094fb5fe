#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "utilities/net/ipcp.h"
#include "utilities/net/lcp.h"
#include "utilities/net/ppp_automaton.h"

// PPP inside a PPPoE session: LCP opens the link, the client authenticates itself as the peer
// asked (PAP, CHAP or not at all), and IPCP brings the address and the DNS servers.
namespace utilities::net {

enum class PppPhase : uint8_t { None = 0, Lcp = 1, Pap = 2, Chap = 3, Ipcp = 4 };

// How the negotiation stands; every failure ends it for good.
enum class PppOutcome : uint8_t {
  Pending,
  Up,
  LcpFailed,
  PapFailed,
  ChapFailed,
  IpcpFailed,
};

struct PppLinkSettings {
  uint16_t mru = 1492;
  bool send_mru = true;
  std::string_view login_name;
  std::string_view login_password;
  Ipv4Address primary_dns{};
  Ipv4Address secondary_dns{};
};

class PppLink {
 public:
  // An unanswered Authenticate-Request is sent again as often as a Configure-Request is.
  static constexpr unsigned kMaxPapRequests = PppAutomaton::kMaxRequests;

  PppLink(PppSender& sender, const PppLinkSettings& settings, std::function<uint32_t()> random);
  ~PppLink();
  PppLink(const PppLink&) = delete;
  PppLink& operator=(const PppLink&) = delete;

  // Sends the first LCP Configure-Request.
  EFI_STATUS Start();
  // One PPP packet of a session frame: the protocol number, then the packet.
  void Receive(ByteSpan packet);
  // The restart timer's beat, every 500 ms.
  void Tick();

  PppOutcome outcome() const;
  PppPhase phase() const { return phase_; }
  PppState lcp_state() const { return lcp_.state(); }
  PppState ipcp_state() const { return ipcp_.state(); }
  const LcpOptions& lcp_options() const { return lcp_options_; }
  const IpcpOptions& ipcp_options() const { return ipcp_options_; }
  uint16_t last_protocol() const { return last_protocol_; }

 private:
  void OnPap(const PppPacket& packet);
  void OnChap(const PppPacket& packet);
  void RejectProtocol(uint16_t protocol, ByteSpan information);
  // Moves on once LCP is open or the authentication has succeeded.
  void Advance();
  EFI_STATUS SendPapRequest();

  PppSender& sender_;
  PppIdentifier identifier_;
  std::string login_name_;
  std::string login_password_;
  LcpOptions lcp_options_;
  PppAutomaton lcp_;
  IpcpOptions ipcp_options_;
  PppAutomaton ipcp_;
  PppPhase phase_ = PppPhase::None;
  uint16_t last_protocol_ = 0;
  bool authenticated_ = false;
  bool refused_ = false;
  unsigned pap_requests_ = 0;
  unsigned pap_ticks_ = 0;
};

}  // namespace utilities::net
