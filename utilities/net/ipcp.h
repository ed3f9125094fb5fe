#pragma once

#include <array>
#include <cstdint>

#include "utilities/net/ppp_automaton.h"

// IP control: asks the peer for the own address and the DNS servers. Every address starts as
// 0.0.0.0, which the peer answers with a Configure-Nak that carries the real values.
namespace utilities::net {

using Ipv4Address = std::array<uint8_t, 4>;

class IpcpOptions final : public ControlProtocol {
 public:
  enum OptionType : uint8_t {
    kIpCompression = 2,
    kIpAddress = 3,
    kPrimaryDns = 0x81,
    kSecondaryDns = 0x83,
  };

  // `lcp` is stopped together with IPCP when the peer will not give an address.
  IpcpOptions(PppAutomaton& lcp, Ipv4Address primary_dns, Ipv4Address secondary_dns)
      : lcp_(lcp), primary_dns_(primary_dns), secondary_dns_(secondary_dns) {}

  PppProtocol protocol() const override { return PppProtocol::Ipcp; }
  Bytes RequestOptions() override;
  RequestVerdict CheckRequest(std::span<const PppOption> options) override;
  Bytes ApplyNak(std::span<const PppOption> options) override;
  bool ApplyReject(std::span<const PppOption> options) override;
  void Entered(PppState state) override;

  const Ipv4Address& own_address() const { return own_address_; }
  const Ipv4Address& peer_address() const { return peer_address_; }
  const Ipv4Address& primary_dns() const { return primary_dns_; }
  const Ipv4Address& secondary_dns() const { return secondary_dns_; }
  bool requests_primary_dns() const { return request_primary_dns_; }
  bool requests_secondary_dns() const { return request_secondary_dns_; }

 private:
  PppAutomaton& lcp_;
  bool request_primary_dns_ = true;
  bool request_secondary_dns_ = true;
  Ipv4Address own_address_{};
  Ipv4Address peer_address_{};
  Ipv4Address primary_dns_;
  Ipv4Address secondary_dns_;
};

}  // namespace utilities::net
