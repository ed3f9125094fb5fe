#include "utilities/net/pppoe_service.h"

#include <algorithm>
#include <cstring>
#include <list>

#include "base/resident.h"
#include "platform/firmware/signals.h"
#include "protocols/online_update.h"
#include "utilities/net/net_io.h"
#include "utilities/net/pppoe_ip4.h"

using platform::DebugLevel;
using platform::DebugPrint;
using utilities::net::MacAddress;
using utilities::net::PppoeCode;
using utilities::net::PppoeFrame;
using utilities::net::PppoeTagType;

namespace {

constexpr char kServiceName[] = "BIOS";
constexpr size_t kLoginCharacters = PppoeConfigData::kLoginBytes - 1;
// Longer frames than an Ethernet card carries are not PPPoE's.
constexpr size_t kMaxFrameData = 1500;
constexpr size_t kMinimumFrame = 60;

// The published session record, installed once on the driver's image handle.
struct PublishedSession {
  KestoPppoeData record{};
  InstalledProtocol installed;
};

// Every client made since the image started. An earlier one is stopped when the next is made,
// but kept, so that a caller who still holds it finds it stopped rather than gone.
struct Instances {
  std::list<std::unique_ptr<PPPOEService>> made;
};

// Runs a scope with the receive and timer notifications held off.
class NotificationsHeld {
 public:
  NotificationsHeld() : previous_(CurrentTpl()) {
    if (previous_ < TPL_CALLBACK) Boot().RaiseTPL(TPL_CALLBACK);
  }
  NotificationsHeld(const NotificationsHeld&) = delete;
  NotificationsHeld& operator=(const NotificationsHeld&) = delete;
  ~NotificationsHeld() {
    if (previous_ < TPL_CALLBACK) Boot().RestoreTPL(previous_);
  }

 private:
  EFI_TPL previous_;
};

// A transmission in flight: it frees itself once the card is done with the frame.
struct PendingTransmit {
  static void EFIAPI Done(EFI_EVENT /*event*/, void* context) {
    delete static_cast<PendingTransmit*>(context);
  }

  Bytes frame;
  EFI_MANAGED_NETWORK_TRANSMIT_DATA data{};
  EFI_MANAGED_NETWORK_COMPLETION_TOKEN token{};
  Event event;
};

MacAddress MacOf(const EFI_MAC_ADDRESS& address) {
  MacAddress mac;
  std::copy_n(address.Addr, mac.size(), mac.begin());
  return mac;
}

uint16_t CurrentStepProtocol(utilities::net::PppPhase phase) {
  using utilities::net::PppPhase;
  using utilities::net::PppProtocol;
  switch (phase) {
    case PppPhase::Pap:
      return Raw(PppProtocol::Pap);
    case PppPhase::Chap:
      return Raw(PppProtocol::Chap);
    case PppPhase::Ipcp:
      return Raw(PppProtocol::Ipcp);
    default:
      return Raw(PppProtocol::Lcp);
  }
}

}  // namespace

PPPOEService::~PPPOEService() { Stop(); }

EFI_STATUS PPPOEService::OpenChild(Receiver& receiver, uint16_t ethertype) {
  receiver.owner = this;
  EFI_STATUS status = mnp_binding_->CreateChild(mnp_binding_, &receiver.child);
  if (IsError(status)) {
    DebugPrint(DebugLevel::Error, u"Create Mnp Child Fail= %r\n", status);
    return status;
  }
  void* interface = nullptr;
  status = Boot().OpenProtocol(receiver.child, &EFI_MANAGED_NETWORK_PROTOCOL::kGuid, &interface,
                               image_, receiver.child, EFI_OPEN_PROTOCOL_BY_DRIVER);
  if (IsError(status)) {
    DebugPrint(DebugLevel::Error, u"Open Mnp Protocol Fail= %r\n", status);
    return status;
  }
  receiver.mnp = static_cast<EFI_MANAGED_NETWORK_PROTOCOL*>(interface);
  EFI_MANAGED_NETWORK_CONFIG_DATA config{};
  config.ProtocolTypeFilter = ethertype;
  config.EnableUnicastReceive = true;
  config.EnableBroadcastReceive = true;
  config.FlushQueuesOnReset = true;
  status = receiver.mnp->Configure(receiver.mnp, &config);
  if (IsError(status)) {
    DebugPrint(DebugLevel::Error, u"Include Mnp Configuration Table Fail = %r\n", status);
    return status;
  }
  auto event = Event::Create(EVT_NOTIFY_SIGNAL, TPL_CALLBACK, FrameReceived, &receiver);
  if (!event) return event.status();
  receiver.event = std::move(*event);
  return EFI_SUCCESS;
}

void PPPOEService::CloseChild(Receiver& receiver) {
  if (receiver.mnp != nullptr) {
    if (receiver.armed) receiver.mnp->Cancel(receiver.mnp, &receiver.token);
    receiver.mnp->Configure(receiver.mnp, nullptr);
    Boot().CloseProtocol(receiver.child, &EFI_MANAGED_NETWORK_PROTOCOL::kGuid, image_,
                         receiver.child);
    receiver.mnp = nullptr;
  }
  if (receiver.child != nullptr) {
    mnp_binding_->DestroyChild(mnp_binding_, receiver.child);
    receiver.child = nullptr;
  }
  receiver.armed = false;
  receiver.event.Close();
}

EFI_STATUS PPPOEService::Init() {
  void* interface = nullptr;
  EFI_STATUS status = Boot().HandleProtocol(
      device_, &EFI_MANAGED_NETWORK_SERVICE_BINDING_PROTOCOL::kGuid, &interface);
  if (IsError(status)) {
    DebugPrint(DebugLevel::Error, u"Locate Mnp Service Binding Fail = %r\n", status);
    return status;
  }
  mnp_binding_ = static_cast<EFI_SERVICE_BINDING_PROTOCOL*>(interface);
  TRY(OpenChild(discovery_, utilities::net::kPppoeDiscoveryType));

  status = Boot().HandleProtocol(device_, &utilities::net::Ip4ServiceBinding::kGuid, &interface);
  if (IsError(status)) {
    DebugPrint(DebugLevel::Error, u"Locate Ip Service Binding Protocol Fail= %r\n", status);
    return status;
  }
  ip4_binding_ = static_cast<EFI_SERVICE_BINDING_PROTOCOL*>(interface);
  status = ip4_binding_->CreateChild(ip4_binding_, &ip4_child_);
  if (IsError(status)) {
    DebugPrint(DebugLevel::Error, u"Create Ip Child Handle Fail = %r\n", status);
    return status;
  }
  status = Boot().OpenProtocol(ip4_child_, &utilities::net::kIp4ProtocolGuid, &interface, image_,
                               ip4_child_, EFI_OPEN_PROTOCOL_BY_DRIVER);
  if (IsError(status)) {
    DebugPrint(DebugLevel::Error, u"Open Ip Protocol Fail= %r\n", status);
    return status;
  }

  EFI_SIMPLE_NETWORK_MODE mode{};
  status = discovery_.mnp->GetModeData(discovery_.mnp, nullptr, &mode);
  if (IsError(status)) {
    DebugPrint(DebugLevel::Error, u"Get Underlayer Mode(SnpMode) Fail = %r\n", status);
    return status;
  }
  own_mac_ = MacOf(mode.CurrentAddress);
  media_header_size_ = mode.MediaHeaderSize;
  if (media_header_size_ != utilities::net::kEthernetHeaderSize) return EFI_UNSUPPORTED;

  config_.service_name = kServiceName;
  config_.service_name_length = sizeof(kServiceName) - 1;
  config_.lcp_request_length = PppoeConfigData::kLcpRequestLength;
  config_.mru = PppoeConfigData::kMru;
  config_.send_mru = 1;
  config_.login_name_length = static_cast<uint8_t>(strnlen(config_.Login_Name, kLoginCharacters));
  config_.login_password_length =
      static_cast<uint8_t>(strnlen(config_.Login_Password, kLoginCharacters));

  auto timer = Event::Timer(TimerPeriodic, Milliseconds(kTimerPeriodMs), TimerTick, this);
  if (!timer) {
    DebugPrint(DebugLevel::Error, u"CreateEvent() = %r\n", timer.status());
    return timer.status();
  }
  timer_ = std::move(*timer);
  return EFI_SUCCESS;
}

EFI_STATUS PPPOEService::Arm(Receiver& receiver) {
  receiver.token = {};
  receiver.token.Event = receiver.event.get();
  receiver.token.Status = EFI_NOT_READY;
  const EFI_STATUS status = receiver.mnp->Receive(receiver.mnp, &receiver.token);
  receiver.armed = !IsError(status);
  return status;
}

void EFIAPI PPPOEService::FrameReceived(EFI_EVENT /*event*/, void* context) {
  auto& receiver = *static_cast<Receiver*>(context);
  receiver.owner->OnFrame(receiver);
}

void PPPOEService::OnFrame(Receiver& receiver) {
  receiver.armed = false;
  const EFI_STATUS status = receiver.token.Status;
  EFI_MANAGED_NETWORK_RECEIVE_DATA* data = receiver.token.Packet.RxData;
  if (status == EFI_ABORTED || stopped_) {
    DebugPrint(DebugLevel::Info, u"Frame Status Fail\n");
    return;
  }
  if (!IsError(status) && data != nullptr) {
    // Everything about the frame is checked before a byte of it is copied.
    const bool sound = data->PacketData != nullptr && data->DestinationAddress != nullptr &&
                       data->SourceAddress != nullptr && data->AddressLength == 6 &&
                       data->DataLength <= kMaxFrameData;
    if (sound) {
      Bytes frame;
      frame.reserve(utilities::net::kEthernetHeaderSize + data->DataLength);
      const auto* destination = static_cast<const uint8_t*>(data->DestinationAddress);
      const auto* source = static_cast<const uint8_t*>(data->SourceAddress);
      const auto* packet = static_cast<const uint8_t*>(data->PacketData);
      frame.insert(frame.end(), destination, destination + 6);
      frame.insert(frame.end(), source, source + 6);
      frame.push_back(static_cast<uint8_t>(data->ProtocolType >> 8));
      frame.push_back(static_cast<uint8_t>(data->ProtocolType));
      frame.insert(frame.end(), packet, packet + data->DataLength);
      if (frame.size() < utilities::net::kPppoeFrameHeaderSize) {
        DebugPrint(DebugLevel::Info, u"Receive Discovery Packet Size Error\n");
      } else if (auto parsed = utilities::net::ParsePppoeFrame(frame)) {
        if (parsed->ethertype == utilities::net::kPppoeDiscoveryType) OnDiscoveryFrame(*parsed);
        if (parsed->ethertype == utilities::net::kPppoeSessionType) OnSessionFrame(*parsed);
      } else {
        DebugPrint(DebugLevel::Info, u"Packet is Invalid\n");
      }
    }
  } else if (IsError(status)) {
    DebugPrint(DebugLevel::Error, u"Mnp error, Status=%r.\n", status);
  }
  if (data != nullptr && data->RecycleEvent != nullptr) Boot().SignalEvent(data->RecycleEvent);
  if (!stopped_ && receiver.mnp != nullptr) Arm(receiver);
}

void PPPOEService::OnSessionFrame(const PppoeFrame& frame) {
  if (state_ != State::Session || !link_) return;
  if (frame.code != Raw(PppoeCode::Session)) {
    return DebugPrint(DebugLevel::Info, u"Session stage packet with non-0 code\n");
  }
  if (frame.session_id != session_id_)
    return DebugPrint(DebugLevel::Info, u"Session id is no match\n");
  if (frame.source != ac_mac_)
    return DebugPrint(DebugLevel::Info, u"Packet not from expected server\n");
  if (frame.destination != own_mac_) {
    return DebugPrint(DebugLevel::Info, u"Packet is not directly for us\n");
  }
  ++accepted_frames_;
  const auto phase = link_->phase();
  const bool was_up = link_->outcome() == utilities::net::PppOutcome::Up;
  link_->Receive(frame.payload);
  ReportProgress(phase, was_up);
  switch (link_->outcome()) {
    case utilities::net::PppOutcome::LcpFailed:
      outcome_ = Outcome::LcpFailed;
      break;
    case utilities::net::PppOutcome::PapFailed:
      outcome_ = Outcome::PapFailed;
      break;
    case utilities::net::PppOutcome::ChapFailed:
      outcome_ = Outcome::ChapFailed;
      break;
    case utilities::net::PppOutcome::IpcpFailed:
      outcome_ = Outcome::IpcpFailed;
      break;
    default:
      break;
  }
  config_.ppp_protocol = CurrentStepProtocol(link_->phase());
}

void PPPOEService::ReportProgress(utilities::net::PppPhase before, bool was_up) {
  using utilities::net::PppPhase;
  const PppPhase now = link_->phase();
  if (now != before) {
    if (before == PppPhase::Pap || before == PppPhase::Chap) {
      DebugPrint(DebugLevel::Info, u"Authentication Success\n");
    }
    if (now == PppPhase::Pap) DebugPrint(DebugLevel::Info, u"!!PPP PAP Configure Request!!\n");
    if (now == PppPhase::Chap) DebugPrint(DebugLevel::Info, u"!!PPP CHAP Configure Request!!\n");
    if (now == PppPhase::Ipcp) DebugPrint(DebugLevel::Info, u"!!PPP IPCP Configure Request!!\n");
  }
  if (!was_up && link_->outcome() == utilities::net::PppOutcome::Up) {
    DebugPrint(DebugLevel::Info, u"IPCP Current State = OPENED\n");
  }
}

void EFIAPI PPPOEService::TimerTick(EFI_EVENT /*event*/, void* context) {
  static_cast<PPPOEService*>(context)->OnTick();
}

void PPPOEService::OnTick() {
  switch (state_) {
    case State::PadiSent:
    case State::PadrSent: {
      const bool padi = state_ == State::PadiSent;
      if (config_.retries + 1 < kMaxSends) {
        ++config_.retries;
        padi ? SendPadi() : SendPadr();
        return;
      }
      DebugPrint(DebugLevel::Info, padi ? u"PPPOE Debug Message:PADI retries exceeded\n"
                                        : u"PPPOE Debug Message:PADR retries exceeded\n");
      outcome_ = Outcome::DiscoveryFailed;
      Terminate();
      return;
    }
    case State::Session:
      if (!link_) return;
      link_->Tick();
      if (link_->outcome() == utilities::net::PppOutcome::LcpFailed) outcome_ = Outcome::LcpFailed;
      if (link_->outcome() == utilities::net::PppOutcome::IpcpFailed) {
        outcome_ = Outcome::IpcpFailed;
      }
      if (link_->outcome() == utilities::net::PppOutcome::PapFailed) outcome_ = Outcome::PapFailed;
      return;
    default:
      return;
  }
}

EFI_STATUS PPPOEService::SendFrame(Receiver& receiver, Bytes frame) {
  if (receiver.mnp == nullptr) return EFI_NOT_STARTED;
  auto pending = std::make_unique<PendingTransmit>();
  pending->frame = std::move(frame);
  // Short frames are padded as the wire needs them; the PPPoE length tells the payload apart.
  if (pending->frame.size() < kMinimumFrame) pending->frame.resize(kMinimumFrame);
  auto event = Event::Create(EVT_NOTIFY_SIGNAL, TPL_CALLBACK, PendingTransmit::Done, pending.get());
  if (!event) return event.status();
  pending->event = std::move(*event);
  pending->data.HeaderLength = static_cast<uint16_t>(media_header_size_);
  pending->data.DataLength = static_cast<uint32_t>(pending->frame.size() - media_header_size_);
  pending->data.FragmentCount = 1;
  pending->data.FragmentTable[0].FragmentLength = static_cast<uint32_t>(pending->frame.size());
  pending->data.FragmentTable[0].FragmentBuffer = pending->frame.data();
  pending->token.Event = pending->event.get();
  pending->token.Status = EFI_NOT_READY;
  pending->token.Packet.TxData = &pending->data;
  const EFI_STATUS status = receiver.mnp->Transmit(receiver.mnp, &pending->token);
  if (IsError(status)) {
    DebugPrint(DebugLevel::Error, u"Mnp Transmit Fail\n");
    return status;
  }
  pending.release();  // Freed by its own completion.
  return EFI_SUCCESS;
}

EFI_STATUS PPPOEService::SendPpp(Bytes packet) {
  if (packet.size() > utilities::net::kPppoeMaxPayload) return EFI_BAD_BUFFER_SIZE;
  return SendFrame(
      session_.mnp != nullptr ? session_ : discovery_,
      utilities::net::BuildPppoeFrame(ac_mac_, own_mac_, utilities::net::kPppoeSessionType,
                                      PppoeCode::Session, session_id_, packet));
}

void PPPOEService::ForgetConcentrator() {
  ac_name_.clear();
  ac_cookie_.clear();
  config_.ac_name = nullptr;
  config_.ac_name_length = 0;
  config_.ac_cookie = nullptr;
  config_.ac_cookie_length = 0;
  config_.service_name = nullptr;
  config_.service_name_length = 0;
}

void PPPOEService::Terminate() {
  if (state_ == State::Idle) {
    DebugPrint(DebugLevel::Info, u"PPPOE Current State is IDLE\n");
    return;
  }
  if (state_ == State::Session) SendPadt();
  state_ = State::Idle;
  ForgetConcentrator();
}

template <typename Done>
bool PPPOEService::WaitFor(uint64_t limit_ms, Done done) {
  for (uint64_t waited = 0;; ++waited) {
    {
      NotificationsHeld held;
      if (done()) return true;
    }
    if (waited >= limit_ms) return false;
    if (discovery_.mnp != nullptr) discovery_.mnp->Poll(discovery_.mnp);
    Boot().Stall(1000);
    // Given up by the user.
    if (IsError(utilities::net::WatchWait())) return false;
  }
}

EFI_STATUS PPPOEService::Discovery() {
  if (stopped_) return EFI_NOT_STARTED;
  {
    NotificationsHeld held;
    state_ = State::PadiSent;
    outcome_ = Outcome::None;
    config_.retries = 0;
    SendPadi();
  }
  if (discovery_.armed) return EFI_ALREADY_STARTED;
  if (EFI_STATUS status = Arm(discovery_); IsError(status)) return status;
  // A concentrator may grant the session and end it in the next frame, and both can be handled
  // before this wait looks again: a session that ended was still granted.
  const auto granted = [&] { return state_ == State::Session || state_ == State::Terminated; };
  const bool answered =
      WaitFor(kDiscoveryLimitMs, [&] { return granted() || outcome_ == Outcome::DiscoveryFailed; });
  NotificationsHeld held;
  if (granted()) return EFI_SUCCESS;
  if (!answered) {
    outcome_ = Outcome::DiscoveryFailed;
    Terminate();
    return EFI_TIMEOUT;
  }
  DebugPrint(DebugLevel::Info, u"Discovery fail\n");
  return EFI_UNSUPPORTED;
}

EFI_STATUS PPPOEService::Session(EFI_IPv4_ADDRESS* local_address, EFI_IPv4_ADDRESS* dns_server) {
  if (stopped_) return EFI_NOT_STARTED;
  if (state_ != State::Session || !link_) return EFI_NOT_READY;
  const bool ended = WaitFor(kSessionLimitMs, [&] {
    return outcome_ != Outcome::None || link_->outcome() == utilities::net::PppOutcome::Up;
  });
  NotificationsHeld held;
  if (!ended) return EFI_TIMEOUT;
  switch (outcome_) {
    case Outcome::None:
      break;
    case Outcome::PapFailed:
      DebugPrint(DebugLevel::Info, u"PAP_FAIL\n");
      return EFI_INVALID_PARAMETER;
    case Outcome::ChapFailed:
      DebugPrint(DebugLevel::Info, u"CHAP_FAIL\n");
      return EFI_INVALID_PARAMETER;
    case Outcome::LcpFailed:
      DebugPrint(DebugLevel::Info, u"LCP_FAIL\n");
      return EFI_UNSUPPORTED;
    case Outcome::IpcpFailed:
      DebugPrint(DebugLevel::Info, u"IPCP_FAIL\n");
      return EFI_UNSUPPORTED;
    case Outcome::DiscoveryFailed:
      return EFI_UNSUPPORTED;
  }
  const auto& ipcp = link_->ipcp_options();
  if (local_address != nullptr) std::copy_n(ipcp.own_address().begin(), 4, local_address->Addr);
  if (dns_server != nullptr) std::copy_n(ipcp.primary_dns().begin(), 4, dns_server->Addr);
  DebugPrint(DebugLevel::Info, u"!!PPP Connect IpConfig!!\n");
  const EFI_STATUS status = Publish();
  if (IsError(status)) DebugPrint(DebugLevel::Error, u"Init_MnpConfig = %r\n", status);
  return status;
}

EFI_STATUS PPPOEService::Publish() {
  auto* record = Locate<KestoPppoeData>();
  if (record == nullptr) {
    auto& published = Resident<PublishedSession>();
    published.record = {};
    auto installed = InstalledProtocol::Install(image_, &published.record);
    if (!installed) {
      DebugPrint(DebugLevel::Error, u"KestoPppoeData InstallProtocolInterface Status=%r\n",
                 installed.status());
      return installed.status();
    }
    published.installed = std::move(*installed);
    record = &published.record;
  }
  record->active = 1;
  std::copy(own_mac_.begin(), own_mac_.end(), record->client_mac);
  std::copy(ac_mac_.begin(), ac_mac_.end(), record->server_mac);
  record->ethertype = KestoPppoeData::kSessionEthertype;
  record->version_and_type = KestoPppoeData::kVersionAndType;
  record->code = 0;
  record->session_id = __builtin_bswap16(session_id_);
  record->ppp_protocol = KestoPppoeData::kIpv4Protocol;
  return EFI_SUCCESS;
}

EFI_STATUS PPPOEService::Stop() {
  if (stopped_) return EFI_SUCCESS;
  if (auto* record = Locate<KestoPppoeData>()) record->active = 0;
  {
    NotificationsHeld held;
    Terminate();
    stopped_ = true;
  }
  CloseChild(session_);
  CloseChild(discovery_);
  timer_.Close();
  if (ip4_child_ != nullptr) {
    Boot().CloseProtocol(ip4_child_, &utilities::net::kIp4ProtocolGuid, image_, ip4_child_);
    ip4_binding_->DestroyChild(ip4_binding_, ip4_child_);
    ip4_child_ = nullptr;
  }
  link_.reset();
  return EFI_SUCCESS;
}

namespace utilities::net {

Result<PPPOEService*> StartPppoe(EFI_HANDLE image, EFI_HANDLE device, PppoeConfigData& config) {
  auto& instances = Resident<Instances>();
  for (auto& earlier : instances.made) earlier->Stop();
  auto service = std::make_unique<PPPOEService>(image, device, config);
  if (EFI_STATUS status = service->Init(); IsError(status)) {
    DebugPrint(DebugLevel::Error, u"PPPOE Environment Init Fail = %r\n", status);
    return Error(status);
  }
  return instances.made.emplace_back(std::move(service)).get();
}

bool IsPppoeClient(const PPPOEService* service) {
  const auto* instances = ResidentIfAny<Instances>();
  if (instances == nullptr) return false;
  for (const auto& made : instances->made) {
    if (made.get() == service) return true;
  }
  return false;
}

}  // namespace utilities::net
