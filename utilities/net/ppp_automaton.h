#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "base/bytes.h"
#include "uefi/status.h"
#include "utilities/net/ppp_packet.h"

// The option negotiation that LCP and IPCP share: one state machine, with what differs between
// the two (their options, and what a failure takes down with it) behind ControlProtocol.
namespace utilities::net {

enum class PppState : uint8_t {
  Initial = 0,
  Starting = 1,
  Closed = 2,
  Stopped = 3,
  Closing = 4,
  Stopping = 5,
  ReqSent = 6,
  AckRcvd = 7,
  AckSent = 8,
  Opened = 9,
};

// Where a control protocol's packets go: a whole PPP packet, protocol number first.
class PppSender {
 public:
  virtual EFI_STATUS SendPpp(Bytes packet) = 0;

 protected:
  ~PppSender() = default;
};

// The driver's one identifier counter for the requests that the link sends.
struct PppIdentifier {
  uint8_t Next() { return ++last; }
  uint8_t last = 0;
};

// What a control protocol answers a peer's Configure-Request with.
struct RequestVerdict {
  PppCode reply;  // Ack, Nak or Reject.
  Bytes options;  // For a Nak or a Reject; an Ack echoes the request.
};

class ControlProtocol {
 public:
  virtual PppProtocol protocol() const = 0;
  // The options of the own next Configure-Request.
  virtual Bytes RequestOptions() = 0;
  // Looks at a peer's request; takes over what an Ack accepts only when `commit` is called.
  virtual RequestVerdict CheckRequest(std::span<const PppOption> options) = 0;
  virtual void CommitRequest() {}
  // Takes the peer's suggestions for the own request. Returns the options to reject back, which
  // leave the request as it was; empty when a new request should follow.
  virtual Bytes ApplyNak(std::span<const PppOption> options) = 0;
  // Leaves rejected options out of later requests. False when the link cannot do without one.
  virtual bool ApplyReject(std::span<const PppOption> options) = 0;
  // LCP alone knows the link codes (Code-Reject to Discard-Request) and has a magic number.
  virtual bool HandlesLinkCodes() const { return false; }
  virtual uint32_t magic() const { return 0; }
  // Called after each change of state.
  virtual void Entered(PppState /*state*/) {}

 protected:
  ~ControlProtocol() = default;
};

class PppAutomaton {
 public:
  // A request that goes unanswered is sent again every kRestartTicks ticks, kMaxRequests times in
  // all, before the automaton gives up and stops.
  static constexpr unsigned kRestartTicks = 6;
  static constexpr unsigned kMaxRequests = 10;

  PppAutomaton(ControlProtocol& protocol, PppSender& sender, PppIdentifier& identifier)
      : protocol_(protocol), sender_(sender), identifier_(identifier) {}

  PppState state() const { return state_; }
  uint16_t discarded() const { return discarded_; }
  // For a neighbour's failure that takes this protocol down too.
  void SetState(PppState state);

  // Enters Req-Sent with a first Configure-Request.
  EFI_STATUS Open();
  void Receive(const PppPacket& packet);
  // The restart timer's beat.
  void Tick();

  EFI_STATUS SendRequest();

 private:
  void OnConfigureRequest(const PppPacket& packet);
  void OnConfigureAck(const PppPacket& packet);
  // The options of a Nak or Reject that the link is in a state to take; counts the others out.
  std::optional<std::vector<PppOption>> AnsweredOptions(const PppPacket& packet);
  void OnConfigureNak(const PppPacket& packet);
  void OnConfigureReject(const PppPacket& packet);
  void OnTerminateRequest(const PppPacket& packet);
  void OnTerminateAck();
  void OnCodeReject();
  void OnEchoRequest(const PppPacket& packet);

  // Answers the request; true when it was acknowledged.
  bool CheckAndAnswer(const PppPacket& packet);
  EFI_STATUS Send(PppCode code, uint8_t identifier, ByteSpan data);
  EFI_STATUS SendTerminateRequest();
  EFI_STATUS SendCodeReject(const PppPacket& packet);
  bool Negotiating() const;

  ControlProtocol& protocol_;
  PppSender& sender_;
  PppIdentifier& identifier_;
  PppState state_ = PppState::Initial;
  uint16_t discarded_ = 0;
  uint8_t request_identifier_ = 0;
  Bytes request_options_;
  unsigned ticks_ = 0;
  unsigned requests_ = 0;
};

}  // namespace utilities::net
