#include "utilities/net/ppp_automaton.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "utilities/net/pppoe_frame.h"

namespace utilities::net {
namespace {

// A rejected packet is cut so that the Code-Reject still fits a session frame.
constexpr size_t kMaxRejectedBytes = kPppoeMaxPayload - 2 - kPppHeaderSize;

}  // namespace

void PppAutomaton::SetState(PppState state) {
  state_ = state;
  if (state == PppState::Opened) requests_ = 0;
  protocol_.Entered(state);
}

EFI_STATUS PppAutomaton::Open() {
  requests_ = 0;
  SetState(PppState::ReqSent);
  return SendRequest();
}

EFI_STATUS PppAutomaton::SendRequest() {
  request_identifier_ = identifier_.Next();
  ticks_ = 0;
  ++requests_;
  request_options_ = protocol_.RequestOptions();
  return sender_.SendPpp(BuildPppPacket(protocol_.protocol(), Raw(PppCode::ConfigureRequest),
                                        request_identifier_, request_options_));
}

EFI_STATUS PppAutomaton::Send(PppCode code, uint8_t identifier, ByteSpan data) {
  return sender_.SendPpp(BuildPppPacket(protocol_.protocol(), Raw(code), identifier, data));
}

EFI_STATUS PppAutomaton::SendTerminateRequest() {
  return Send(PppCode::TerminateRequest, identifier_.Next(), {});
}

EFI_STATUS PppAutomaton::SendCodeReject(const PppPacket& packet) {
  const ByteSpan rejected = packet.whole.first(std::min(packet.whole.size(), kMaxRejectedBytes));
  return Send(PppCode::CodeReject, packet.identifier, rejected);
}

bool PppAutomaton::Negotiating() const {
  return state_ == PppState::ReqSent || state_ == PppState::AckRcvd || state_ == PppState::AckSent;
}

void PppAutomaton::Receive(const PppPacket& packet) {
  // Before Req-Sent (and for IPCP in Closing, which it never enters) nothing is handled.
  if (state_ < PppState::Closing ||
      (state_ == PppState::Closing && !protocol_.HandlesLinkCodes())) {
    return;
  }
  const bool link_codes = protocol_.HandlesLinkCodes();
  switch (static_cast<PppCode>(packet.code)) {
    case PppCode::ConfigureRequest:
      return OnConfigureRequest(packet);
    case PppCode::ConfigureAck:
    case PppCode::ConfigureNak:
    case PppCode::ConfigureReject:
      // An answer to a request that is no longer the current one says nothing about it.
      if (packet.identifier != request_identifier_ && state_ != PppState::Closing &&
          state_ != PppState::Stopping) {
        ++discarded_;
        return;
      }
      if (packet.code == Raw(PppCode::ConfigureAck)) {
        // An Ack repeats the request exactly; anything else is not an answer to it.
        if (!SameBytes(packet.data, request_options_)) {
          ++discarded_;
          return;
        }
        return OnConfigureAck(packet);
      }
      if (packet.code == Raw(PppCode::ConfigureNak)) return OnConfigureNak(packet);
      return OnConfigureReject(packet);
    case PppCode::TerminateRequest:
      return OnTerminateRequest(packet);
    case PppCode::TerminateAck:
      return OnTerminateAck();
    case PppCode::CodeReject:
      if (link_codes) return OnCodeReject();
      break;
    case PppCode::EchoRequest:
      if (link_codes) return OnEchoRequest(packet);
      break;
    case PppCode::EchoReply:
      if (link_codes && state_ == PppState::Opened) return;
      if (!link_codes && state_ == PppState::Stopping) {
        ++discarded_;
        return;
      }
      break;
    case PppCode::DiscardRequest:
      if (link_codes) {
        ++discarded_;
        return;
      }
      break;
    default:
      break;
  }
  SendCodeReject(packet);
}

bool PppAutomaton::CheckAndAnswer(const PppPacket& packet) {
  auto options = ParsePppOptions(packet.data);
  if (!options) {
    ++discarded_;  // A malformed list gets no answer at all.
    return false;
  }
  RequestVerdict verdict = protocol_.CheckRequest(*options);
  if (verdict.reply == PppCode::ConfigureAck) {
    if (IsError(Send(PppCode::ConfigureAck, packet.identifier, packet.data))) return false;
    protocol_.CommitRequest();
    return true;
  }
  Send(verdict.reply, packet.identifier, verdict.options);
  return false;
}

void PppAutomaton::OnConfigureRequest(const PppPacket& packet) {
  switch (state_) {
    case PppState::ReqSent:
      if (CheckAndAnswer(packet)) SetState(PppState::AckSent);
      return;
    case PppState::AckRcvd:
      if (CheckAndAnswer(packet)) SetState(PppState::Opened);
      return;
    case PppState::AckSent:
      if (!CheckAndAnswer(packet)) SetState(PppState::ReqSent);
      return;
    case PppState::Opened:
      if (IsError(SendRequest())) return;
      SetState(CheckAndAnswer(packet) ? PppState::AckSent : PppState::ReqSent);
      return;
    default:
      ++discarded_;
      return;
  }
}

void PppAutomaton::OnConfigureAck(const PppPacket& /*packet*/) {
  switch (state_) {
    case PppState::ReqSent:
      SetState(PppState::AckRcvd);
      return;
    case PppState::AckSent:
      SetState(PppState::Opened);
      return;
    case PppState::AckRcvd:
    case PppState::Opened:
      if (!IsError(SendRequest())) SetState(PppState::ReqSent);
      return;
    default:
      ++discarded_;
      return;
  }
}

std::optional<std::vector<PppOption>> PppAutomaton::AnsweredOptions(const PppPacket& packet) {
  auto options = ParsePppOptions(packet.data);
  if ((!Negotiating() && state_ != PppState::Opened) || !options) {
    ++discarded_;
    return std::nullopt;
  }
  return std::move(*options);
}

void PppAutomaton::OnConfigureNak(const PppPacket& packet) {
  auto options = AnsweredOptions(packet);
  if (!options) return;
  const Bytes refused = protocol_.ApplyNak(*options);
  if (!refused.empty()) {
    Send(PppCode::ConfigureReject, packet.identifier, refused);
    // An open link renegotiates all the same.
    if (state_ != PppState::Opened) return;
  }
  if (IsError(SendRequest())) return;
  if (state_ == PppState::AckRcvd || state_ == PppState::Opened) SetState(PppState::ReqSent);
}

void PppAutomaton::OnConfigureReject(const PppPacket& packet) {
  // IPCP on its way down stops at once, unless the peer refuses the address again.
  if (state_ == PppState::Stopping && !protocol_.HandlesLinkCodes()) {
    auto options = ParsePppOptions(packet.data);
    if (!options) {
      ++discarded_;
    } else if (protocol_.ApplyReject(*options)) {
      SetState(PppState::Stopped);
    }
    return;
  }
  auto options = AnsweredOptions(packet);
  if (!options) return;
  if (!protocol_.ApplyReject(*options)) {
    if (state_ == PppState::Opened) {
      if (!IsError(SendTerminateRequest())) SetState(PppState::Stopping);
    } else {
      SetState(PppState::Stopped);
    }
    return;
  }
  if (IsError(SendRequest())) return;
  if (state_ == PppState::AckRcvd || state_ == PppState::Opened) SetState(PppState::ReqSent);
}

void PppAutomaton::OnTerminateRequest(const PppPacket& packet) {
  const PppState before = state_;
  if (before == PppState::Opened) SetState(PppState::Stopping);
  if (IsError(Send(PppCode::TerminateAck, packet.identifier, packet.data))) return;
  if (before == PppState::AckRcvd || before == PppState::AckSent) SetState(PppState::ReqSent);
  if (before == PppState::Stopping) SetState(PppState::Starting);
}

void PppAutomaton::OnTerminateAck() {
  switch (state_) {
    case PppState::AckRcvd:
      SetState(PppState::ReqSent);
      return;
    case PppState::Opened:
      if (!IsError(SendRequest())) SetState(PppState::ReqSent);
      return;
    case PppState::Closing:
      SetState(PppState::Closed);
      return;
    case PppState::Stopping:
      SetState(PppState::Stopped);
      return;
    default:
      return;
  }
}

void PppAutomaton::OnCodeReject() {
  switch (state_) {
    case PppState::Opened:
      if (!IsError(SendTerminateRequest())) SetState(PppState::Stopping);
      return;
    case PppState::Closing:
      SetState(PppState::Closed);
      return;
    default:
      SetState(PppState::Stopped);
      return;
  }
}

void PppAutomaton::OnEchoRequest(const PppPacket& packet) {
  if (state_ == PppState::Closing || state_ == PppState::Stopping || packet.data.size() < 4) {
    ++discarded_;
    return;
  }
  Bytes reply = Copy(packet.data);
  const uint32_t magic = protocol_.magic();
  for (size_t i = 0; i < 4; ++i) reply[i] = static_cast<uint8_t>(magic >> (24 - 8 * i));
  Send(PppCode::EchoReply, packet.identifier, reply);
}

void PppAutomaton::Tick() {
  if (!Negotiating()) return;
  if (++ticks_ < kRestartTicks) return;
  if (requests_ >= kMaxRequests) {
    SetState(PppState::Stopped);
    return;
  }
  if (!IsError(SendRequest()) && state_ == PppState::AckRcvd) SetState(PppState::ReqSent);
}

}  // namespace utilities::net
