#pragma once

#include <cstdint>
#include <functional>

#include "utilities/net/ppp_automaton.h"

// The link's own options (MRU and Magic-Number) and what it accepts of the peer's. The link is
// always the client: it authenticates itself as the peer asks, and never asks the peer.
namespace utilities::net {

enum class PppAuthentication : uint8_t { None = 0, Chap = 1, Pap = 2 };

class LcpOptions final : public ControlProtocol {
 public:
  enum OptionType : uint8_t {
    kMru = 1,
    kAccm = 2,
    kAuthenticationProtocol = 3,
    kMagicNumber = 5,
    kProtocolCompression = 7,
    kAddressCompression = 8,
    kFcsAlternatives = 9,
  };
  static constexpr uint8_t kChapMd5 = 5;

  // `random` gives the magic numbers; 0 is never used as one.
  LcpOptions(uint16_t mru, bool send_mru, std::function<uint32_t()> random);

  PppProtocol protocol() const override { return PppProtocol::Lcp; }
  Bytes RequestOptions() override;
  RequestVerdict CheckRequest(std::span<const PppOption> options) override;
  void CommitRequest() override;
  Bytes ApplyNak(std::span<const PppOption> options) override;
  bool ApplyReject(std::span<const PppOption> options) override;
  bool HandlesLinkCodes() const override { return true; }
  uint32_t magic() const override { return magic_; }

  // As the peer's last acknowledged request asked.
  PppAuthentication authentication() const { return authentication_; }
  uint16_t mru() const { return mru_; }
  uint16_t peer_mru() const { return peer_mru_; }

 private:
  uint32_t FreshMagic();

  std::function<uint32_t()> random_;
  uint16_t mru_;
  bool send_mru_;
  uint32_t magic_;
  uint16_t peer_mru_ = 1500;
  PppAuthentication authentication_ = PppAuthentication::None;
  PppAuthentication pending_authentication_ = PppAuthentication::None;
  uint16_t pending_peer_mru_ = 1500;
};

}  // namespace utilities::net
