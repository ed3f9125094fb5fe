#include "utilities/net/ppp_link.h"

#include <algorithm>

#include "base/byte_reader.h"
#include "utilities/net/chap.h"
#include "utilities/net/pap.h"
#include "utilities/net/pppoe_frame.h"

namespace utilities::net {
namespace {

bool HasFailed(PppState state) {
  return state == PppState::Starting || state == PppState::Closed || state == PppState::Stopped;
}

}  // namespace

PppLink::PppLink(PppSender& sender, const PppLinkSettings& settings,
                 std::function<uint32_t()> random)
    : sender_(sender),
      login_name_(settings.login_name),
      login_password_(settings.login_password),
      lcp_options_(settings.mru, settings.send_mru, std::move(random)),
      lcp_(lcp_options_, sender, identifier_),
      ipcp_options_(lcp_, settings.primary_dns, settings.secondary_dns),
      ipcp_(ipcp_options_, sender, identifier_) {}

PppLink::~PppLink() {
  Wipe({reinterpret_cast<uint8_t*>(login_password_.data()), login_password_.size()});
  Wipe({reinterpret_cast<uint8_t*>(login_name_.data()), login_name_.size()});
}

EFI_STATUS PppLink::Start() {
  phase_ = PppPhase::Lcp;
  return lcp_.Open();
}

PppOutcome PppLink::outcome() const {
  if (refused_) return phase_ == PppPhase::Pap ? PppOutcome::PapFailed : PppOutcome::ChapFailed;
  if (ipcp_.state() == PppState::Opened) return PppOutcome::Up;
  // IPCP takes LCP down with it; the failure is still IPCP's.
  if (phase_ == PppPhase::Ipcp && HasFailed(ipcp_.state())) return PppOutcome::IpcpFailed;
  if (phase_ != PppPhase::None && HasFailed(lcp_.state())) return PppOutcome::LcpFailed;
  return PppOutcome::Pending;
}

void PppLink::Receive(ByteSpan packet) {
  if (packet.empty() || phase_ == PppPhase::None ||
      (outcome() != PppOutcome::Pending && outcome() != PppOutcome::Up)) {
    return;
  }
  // A one-byte protocol field can only be IPv4 here, which is not this link's business.
  if (packet[0] == 0x21) return;
  ByteReader in(packet);
  auto protocol = in.BeU16();
  if (!protocol) return;
  last_protocol_ = *protocol;
  const ByteSpan rest = in.Rest();
  if (*protocol == Raw(PppProtocol::Ipv4)) return;
  const bool control = *protocol == Raw(PppProtocol::Lcp) || *protocol == Raw(PppProtocol::Ipcp) ||
                       *protocol == Raw(PppProtocol::Pap) || *protocol == Raw(PppProtocol::Chap);
  if (!control) return RejectProtocol(*protocol, rest);
  auto parsed = ParsePppPacket(rest);
  if (!parsed) return;  // Malformed: dropped without an answer.
  switch (static_cast<PppProtocol>(*protocol)) {
    case PppProtocol::Lcp:
      lcp_.Receive(*parsed);
      break;
    case PppProtocol::Ipcp:
      ipcp_.Receive(*parsed);
      break;
    case PppProtocol::Pap:
      OnPap(*parsed);
      break;
    default:
      OnChap(*parsed);
      break;
  }
  Advance();
}

void PppLink::RejectProtocol(uint16_t protocol, ByteSpan information) {
  Bytes data = {static_cast<uint8_t>(protocol >> 8), static_cast<uint8_t>(protocol)};
  const size_t room = kPppoeMaxPayload - 2 - kPppHeaderSize - data.size();
  const ByteSpan kept = information.first(std::min(information.size(), room));
  data.insert(data.end(), kept.begin(), kept.end());
  sender_.SendPpp(
      BuildPppPacket(PppProtocol::Lcp, Raw(PppCode::ProtocolReject), identifier_.Next(), data));
}

void PppLink::OnPap(const PppPacket& packet) {
  if (phase_ != PppPhase::Pap || authenticated_) return;
  if (packet.code == Raw(PapCode::AuthenticateAck)) authenticated_ = true;
  if (packet.code == Raw(PapCode::AuthenticateNak)) refused_ = true;
}

void PppLink::OnChap(const PppPacket& packet) {
  // Only the protocol that the link agreed to, and only on an open link.
  if (phase_ != PppPhase::Chap || lcp_.state() != PppState::Opened) return;
  switch (static_cast<ChapCode>(packet.code)) {
    case ChapCode::Challenge:
      if (authenticated_) return;
      if (auto response = BuildChapResponse(packet, login_name_, login_password_)) {
        sender_.SendPpp(std::move(*response));
      }
      return;
    case ChapCode::Success:
      authenticated_ = true;
      return;
    case ChapCode::Failure:
      if (!authenticated_) refused_ = true;
      return;
    default:
      return;
  }
}

EFI_STATUS PppLink::SendPapRequest() {
  pap_ticks_ = 0;
  ++pap_requests_;
  return sender_.SendPpp(BuildPapRequest(identifier_.Next(), login_name_, login_password_));
}

void PppLink::Advance() {
  if (refused_) return;
  if (phase_ == PppPhase::Lcp && lcp_.state() == PppState::Opened) {
    switch (lcp_options_.authentication()) {
      case PppAuthentication::Pap:
        phase_ = PppPhase::Pap;
        SendPapRequest();
        return;
      case PppAuthentication::Chap:
        phase_ = PppPhase::Chap;  // The peer sends its challenge.
        return;
      case PppAuthentication::None:
        authenticated_ = true;
        break;
    }
  }
  if ((phase_ == PppPhase::Lcp || phase_ == PppPhase::Pap || phase_ == PppPhase::Chap) &&
      authenticated_) {
    phase_ = PppPhase::Ipcp;
    ipcp_.Open();
  }
}

void PppLink::Tick() {
  if (outcome() != PppOutcome::Pending) return;
  lcp_.Tick();
  ipcp_.Tick();
  if (phase_ == PppPhase::Pap && !authenticated_ && ++pap_ticks_ >= PppAutomaton::kRestartTicks) {
    if (pap_requests_ >= kMaxPapRequests) {
      refused_ = true;
    } else {
      SendPapRequest();
    }
  }
}

}  // namespace utilities::net
