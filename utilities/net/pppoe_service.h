#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>

#include "base/owners.h"
#include "uefi/managed_network.h"
#include "utilities/net/ppp_link.h"
#include "utilities/net/pppoe_config.h"
#include "utilities/net/pppoe_frame.h"

// One PPPoE client on one card: discovery finds an access concentrator and a session, PPP runs
// inside it, and once IPv4 is configured the session is published in KestoPppoeData for the
// drivers below IP. Frames go raw through managed-network children: one for discovery, which
// stays to hear the concentrator's PADT, and one for the session.
struct PPPOEService final : utilities::net::PppSender {
  enum class State : uint16_t { Idle = 0, PadiSent = 1, PadrSent = 2, Session = 3, Terminated = 4 };
  enum class Outcome : uint16_t {
    None = 0,
    DiscoveryFailed = 1,  // Or the session ended.
    LcpFailed = 2,
    PapFailed = 3,
    ChapFailed = 4,
    IpcpFailed = 5,
  };
  // PADI and PADR each go out at most this many times, a timer period apart.
  static constexpr uint32_t kMaxSends = 6;
  static constexpr uint64_t kTimerPeriodMs = 500;
  // Backstops for the two waits, beyond what the timer and the PPP restarts end by themselves.
  static constexpr uint64_t kDiscoveryLimitMs = 10'000;
  static constexpr uint64_t kSessionLimitMs = 60'000;

  PPPOEService(EFI_HANDLE image, EFI_HANDLE device, PppoeConfigData& config)
      : image_(image), device_(device), config_(config) {}
  ~PPPOEService();
  PPPOEService(const PPPOEService&) = delete;
  PPPOEService& operator=(const PPPOEService&) = delete;

  EFI_STATUS Init();
  EFI_STATUS Discovery();
  EFI_STATUS Session(EFI_IPv4_ADDRESS* local_address, EFI_IPv4_ADDRESS* dns_server);
  EFI_STATUS Stop();

  State state() const { return state_; }
  Outcome outcome() const { return outcome_; }
  uint32_t accepted_frames() const { return accepted_frames_; }
  // The concentrator's end of the link, as it announced it; 0.0.0.0 when it named none.
  EFI_IPv4_ADDRESS peer_address() const {
    EFI_IPv4_ADDRESS address{};
    if (link_) std::copy_n(link_->ipcp_options().peer_address().begin(), 4, address.Addr);
    return address;
  }

  EFI_STATUS SendPpp(Bytes packet) override;

 private:
  // A managed-network child with its one pending receive.
  struct Receiver {
    PPPOEService* owner = nullptr;
    EFI_HANDLE child = nullptr;
    EFI_MANAGED_NETWORK_PROTOCOL* mnp = nullptr;
    EFI_MANAGED_NETWORK_COMPLETION_TOKEN token{};
    Event event;
    bool armed = false;
  };

  EFI_STATUS OpenChild(Receiver& receiver, uint16_t ethertype);
  void CloseChild(Receiver& receiver);
  EFI_STATUS Arm(Receiver& receiver);
  static void EFIAPI FrameReceived(EFI_EVENT event, void* context);
  static void EFIAPI TimerTick(EFI_EVENT event, void* context);
  void OnFrame(Receiver& receiver);
  void OnDiscoveryFrame(const utilities::net::PppoeFrame& frame);
  void OnSessionFrame(const utilities::net::PppoeFrame& frame);
  void OnPado(const utilities::net::PppoeFrame& frame);
  void OnPads(const utilities::net::PppoeFrame& frame);
  void OnTick();
  void ReportProgress(utilities::net::PppPhase before, bool was_up);

  EFI_STATUS SendFrame(Receiver& receiver, Bytes frame);
  EFI_STATUS SendPadi();
  EFI_STATUS SendPadr();
  EFI_STATUS SendPadt();
  // The service that the configuration asks for; empty for any.
  ByteSpan ServiceName() const;
  void Terminate();
  EFI_STATUS Publish();
  // Polls the card until `done` holds or the time is up; false on time-out.
  template <typename Done>
  bool WaitFor(uint64_t limit_ms, Done done);
  void ForgetConcentrator();

  EFI_HANDLE image_;
  EFI_HANDLE device_;
  PppoeConfigData& config_;
  EFI_SERVICE_BINDING_PROTOCOL* mnp_binding_ = nullptr;
  EFI_SERVICE_BINDING_PROTOCOL* ip4_binding_ = nullptr;
  EFI_HANDLE ip4_child_ = nullptr;
  Receiver discovery_;
  Receiver session_;
  utilities::net::MacAddress own_mac_{};
  utilities::net::MacAddress ac_mac_{};
  uint32_t media_header_size_ = utilities::net::kEthernetHeaderSize;
  uint16_t session_id_ = 0;
  State state_ = State::Idle;
  Outcome outcome_ = Outcome::None;
  uint32_t host_uniq_ = 0;
  Bytes ac_name_;
  Bytes ac_cookie_;
  std::optional<utilities::net::PppLink> link_;
  Event timer_;
  uint32_t accepted_frames_ = 0;
  bool stopped_ = false;
};

namespace utilities::net {

// Makes the client on a card; an earlier client is stopped first, since there is one session at
// a time.
Result<PPPOEService*> StartPppoe(EFI_HANDLE image, EFI_HANDLE device, PppoeConfigData& config);

// Whether the pointer is a client that StartPppoe made.
bool IsPppoeClient(const PPPOEService* service);

}  // namespace utilities::net
