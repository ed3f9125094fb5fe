#include "tests/host_firmware/network.h"

#include <cstring>

#include "base/resident.h"
#include "base/services.h"
#include "tests/host_firmware/firmware.h"

namespace host {

// What the service bindings make: each child carries its protocol first.
struct Network::Child {
  explicit Child(Network& owner) : network(owner) {}
  virtual ~Child() = default;
  virtual void CancelAll() {}
  virtual size_t pending() const { return 0; }
  virtual void DropByPeer() {}
  uint64_t now_ms() const { return network.firmware_.scheduler().now() / Scheduler::kMillisecond; }
  void Later(uint64_t ms, std::function<void()> action) {
    network.firmware_.scheduler().After(ms, [alive = alive, action = std::move(action)] {
      if (*alive) action();
    });
  }
  void Poll() { network.firmware_.scheduler().PollFoundNothing(); }

  Network& network;
  EFI_HANDLE handle = nullptr;
  std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

namespace {

// A protocol with the child that serves it just behind.
template <class Protocol, class Owner>
struct Face {
  Protocol protocol;
  Owner* owner;
};

void Complete(EFI_EVENT event, EFI_STATUS& status, EFI_STATUS value) {
  status = value;
  Boot().SignalEvent(event);
}

}  // namespace

struct Network::DhcpChild : Child {
  Face<EFI_DHCP4_PROTOCOL, DhcpChild> face{
      {GetModeData, Configure, Start, nullptr, nullptr, Stop, nullptr, nullptr, nullptr}, this};
  EFI_DHCP4_PROTOCOL& protocol = face.protocol;
  EFI_DHCP4_MODE_DATA mode{};

  using Child::Child;
  static DhcpChild& Of(EFI_DHCP4_PROTOCOL* self) {
    return *reinterpret_cast<Face<EFI_DHCP4_PROTOCOL, DhcpChild>*>(self)->owner;
  }

  static EFI_STATUS EFIAPI GetModeData(EFI_DHCP4_PROTOCOL* self, EFI_DHCP4_MODE_DATA* mode) {
    *mode = Of(self).mode;
    return EFI_SUCCESS;
  }
  static EFI_STATUS EFIAPI Configure(EFI_DHCP4_PROTOCOL* self, EFI_DHCP4_CONFIG_DATA* config) {
    DhcpChild& child = Of(self);
    child.network.requested_options.clear();
    if (config == nullptr) return EFI_SUCCESS;
    for (uint32_t i = 0; i < config->OptionCount; ++i) {
      const EFI_DHCP4_PACKET_OPTION* option = config->OptionList[i];
      child.network.requested_options.push_back(option->OpCode);
      child.network.requested_options.push_back(option->Length);
      for (uint8_t j = 0; j < option->Length; ++j) {
        child.network.requested_options.push_back(option->Data[j]);
      }
    }
    child.mode.State = Dhcp4State::Init;
    return EFI_SUCCESS;
  }
  static EFI_STATUS EFIAPI Start(EFI_DHCP4_PROTOCOL* self, EFI_EVENT done) {
    DhcpChild& child = Of(self);
    if (child.mode.State != Dhcp4State::Init) return EFI_NOT_STARTED;
    child.mode.State = Dhcp4State::Selecting;
    if (const auto lease = child.network.lease) {
      child.Later(lease->delay_ms, [&child, lease, done] {
        if (!lease->binds) {
          child.mode.State = Dhcp4State::Init;
          Boot().SignalEvent(done);
          return;
        }
        child.mode.State = Dhcp4State::Bound;
        child.mode.ClientAddress = lease->address;
        child.mode.SubnetMask = lease->subnet_mask;
        child.mode.RouterAddress = lease->router;
        Boot().SignalEvent(done);
      });
    }
    return EFI_SUCCESS;
  }
  static EFI_STATUS EFIAPI Stop(EFI_DHCP4_PROTOCOL* self) {
    Of(self).mode.State = Dhcp4State::Stopped;
    return EFI_SUCCESS;
  }
};

struct Network::UdpChild : Child {
  Face<EFI_UDP4_PROTOCOL, UdpChild> face{
      {GetModeData, Configure, nullptr, Routes, Transmit, Receive, Cancel, PollUdp}, this};
  EFI_UDP4_PROTOCOL& protocol = face.protocol;
  std::optional<EFI_UDP4_CONFIG_DATA> config;
  std::deque<Datagram> inbox;
  EFI_UDP4_COMPLETION_TOKEN* receiving = nullptr;
  EFI_UDP4_RECEIVE_DATA rx{};
  Bytes rx_bytes;
  EFI_EVENT recycle = nullptr;

  explicit UdpChild(Network& owner) : Child(owner) {
    Boot().CreateEvent(0, TPL_CALLBACK, nullptr, nullptr, &recycle);
  }
  ~UdpChild() override { Boot().CloseEvent(recycle); }
  static UdpChild& Of(EFI_UDP4_PROTOCOL* self) {
    return *reinterpret_cast<Face<EFI_UDP4_PROTOCOL, UdpChild>*>(self)->owner;
  }

  size_t pending() const override { return receiving != nullptr ? 1 : 0; }
  void CancelAll() override {
    if (receiving == nullptr) return;
    EFI_UDP4_COMPLETION_TOKEN* token = std::exchange(receiving, nullptr);
    Complete(token->Event, token->Status, EFI_ABORTED);
  }
  void Deliver() {
    if (receiving == nullptr || inbox.empty()) return;
    rx_bytes = inbox.front().data;
    rx = {};
    rx.RecycleSignal = recycle;
    rx.UdpSession.SourceAddress = inbox.front().from;
    rx.UdpSession.SourcePort = inbox.front().port;
    rx.DataLength = static_cast<uint32_t>(rx_bytes.size());
    rx.FragmentCount = 1;
    rx.FragmentTable[0] = {static_cast<uint32_t>(rx_bytes.size()), rx_bytes.data()};
    inbox.pop_front();
    EFI_UDP4_COMPLETION_TOKEN* token = std::exchange(receiving, nullptr);
    token->Packet.RxData = &rx;
    Complete(token->Event, token->Status, EFI_SUCCESS);
  }

  static EFI_STATUS EFIAPI GetModeData(EFI_UDP4_PROTOCOL* self, EFI_UDP4_CONFIG_DATA* config,
                                       EFI_IP4_MODE_DATA*, EFI_MANAGED_NETWORK_CONFIG_DATA*,
                                       EFI_SIMPLE_NETWORK_MODE*) {
    UdpChild& child = Of(self);
    if (!child.config) return EFI_NOT_STARTED;
    if (config != nullptr) *config = *child.config;
    return EFI_SUCCESS;
  }
  static EFI_STATUS EFIAPI Configure(EFI_UDP4_PROTOCOL* self, EFI_UDP4_CONFIG_DATA* config) {
    UdpChild& child = Of(self);
    if (config == nullptr) {
      child.CancelAll();
      child.config.reset();
      return EFI_SUCCESS;
    }
    if (child.config) return EFI_ALREADY_STARTED;
    child.config = *config;
    if (child.config->StationPort == 0) child.config->StationPort = 49152;
    return EFI_SUCCESS;
  }
  static EFI_STATUS EFIAPI Routes(EFI_UDP4_PROTOCOL* self, bool, EFI_IPv4_ADDRESS* subnet,
                                  EFI_IPv4_ADDRESS* mask, EFI_IPv4_ADDRESS* gateway) {
    Of(self).network.routes.push_back({*subnet, *mask, *gateway});
    return EFI_SUCCESS;
  }
  static EFI_STATUS EFIAPI Transmit(EFI_UDP4_PROTOCOL* self, EFI_UDP4_COMPLETION_TOKEN* token) {
    UdpChild& child = Of(self);
    if (!child.config) return EFI_NOT_STARTED;
    const EFI_UDP4_TRANSMIT_DATA& data = *token->Packet.TxData;
    Datagram sent{.from = child.config->StationAddress,
                  .to = data.UdpSessionData != nullptr ? data.UdpSessionData->DestinationAddress
                                                       : child.config->RemoteAddress,
                  .port = data.UdpSessionData != nullptr ? data.UdpSessionData->DestinationPort
                                                         : child.config->RemotePort,
                  .data = {},
                  .sent_ms = child.now_ms()};
    for (uint32_t i = 0; i < data.FragmentCount; ++i) {
      const auto* bytes = static_cast<const uint8_t*>(data.FragmentTable[i].FragmentBuffer);
      sent.data.insert(sent.data.end(), bytes, bytes + data.FragmentTable[i].FragmentLength);
    }
    child.network.datagrams.push_back(sent);
    Complete(token->Event, token->Status, EFI_SUCCESS);
    if (child.network.udp_peer) {
      if (auto reply = child.network.udp_peer(sent)) {
        child.Later(20, [&child, sent, reply = std::move(*reply)] {
          child.inbox.push_back({sent.to, sent.from, sent.port, reply, child.now_ms()});
          child.Deliver();
        });
      }
    }
    return EFI_SUCCESS;
  }
  static EFI_STATUS EFIAPI Receive(EFI_UDP4_PROTOCOL* self, EFI_UDP4_COMPLETION_TOKEN* token) {
    UdpChild& child = Of(self);
    if (!child.config) return EFI_NOT_STARTED;
    if (child.receiving != nullptr) return EFI_ACCESS_DENIED;
    child.receiving = token;
    child.Deliver();
    return EFI_SUCCESS;
  }
  static EFI_STATUS EFIAPI Cancel(EFI_UDP4_PROTOCOL* self, EFI_UDP4_COMPLETION_TOKEN* token) {
    UdpChild& child = Of(self);
    if (token != nullptr && token != child.receiving) return EFI_NOT_FOUND;
    child.CancelAll();
    return EFI_SUCCESS;
  }
  static EFI_STATUS EFIAPI PollUdp(EFI_UDP4_PROTOCOL* self) {
    Of(self).Poll();
    return EFI_SUCCESS;
  }
};

struct Network::TcpChild : Child {
  Face<EFI_TCP4_PROTOCOL, TcpChild> face{
      {GetModeData, Configure, Routes, Connect, nullptr, Transmit, Receive, Close, Cancel, PollTcp},
      this};
  EFI_TCP4_PROTOCOL& protocol = face.protocol;
  std::optional<EFI_TCP4_CONFIG_DATA> config;
  std::optional<size_t> connection;  // Into network.connections.
  std::string outbox;                // What the client sent and the peer has not read.
  std::deque<std::string> inbox;     // What the server sent; an empty piece is its close.
  EFI_TCP4_IO_TOKEN* receiving = nullptr;
  bool closed_by_peer = false;

  using Child::Child;
  static TcpChild& Of(EFI_TCP4_PROTOCOL* self) {
    return *reinterpret_cast<Face<EFI_TCP4_PROTOCOL, TcpChild>*>(self)->owner;
  }

  size_t pending() const override { return receiving != nullptr ? 1 : 0; }
  void End(Network::End how) {
    if (connection) network.connections[*connection].end = how;
    connection.reset();
  }
  void DropByPeer() override {
    if (!connection) return;
    inbox.push_back({});
    if (receiving != nullptr) return Deliver();
    closed_by_peer = true;
    inbox.clear();
  }
  void CancelAll() override {
    if (receiving != nullptr) {
      EFI_TCP4_IO_TOKEN* token = std::exchange(receiving, nullptr);
      Complete(token->CompletionToken.Event, token->CompletionToken.Status, EFI_ABORTED);
    }
  }
  void Deliver() {
    if (receiving == nullptr || inbox.empty()) return;
    EFI_TCP4_IO_TOKEN* token = std::exchange(receiving, nullptr);
    std::string& piece = inbox.front();
    if (piece.empty()) {
      closed_by_peer = true;
      inbox.clear();
      return Complete(token->CompletionToken.Event, token->CompletionToken.Status,
                      EFI_CONNECTION_FIN);
    }
    EFI_TCP4_FRAGMENT_DATA& fragment = token->Packet.RxData->FragmentTable[0];
    const size_t take = std::min<size_t>(piece.size(), fragment.FragmentLength);
    std::memcpy(fragment.FragmentBuffer, piece.data(), take);
    fragment.FragmentLength = static_cast<uint32_t>(take);
    token->Packet.RxData->DataLength = static_cast<uint32_t>(take);
    piece.erase(0, take);
    if (piece.empty()) inbox.pop_front();
    Complete(token->CompletionToken.Event, token->CompletionToken.Status, EFI_SUCCESS);
  }
  void Answer() {
    for (size_t end; (end = outbox.find("\r\n\r\n")) != std::string::npos;) {
      const std::string request = outbox.substr(0, end + 4);
      outbox.erase(0, end + 4);
      Connection& record = network.connections.at(*connection);
      record.requests.push_back(request);
      if (!network.http_peer) continue;
      const Response response = network.http_peer(record, request);
      uint64_t delay = response.pause_ms;
      for (const std::string& segment : response.segments) {
        Later(delay, [this, segment] {
          inbox.push_back(segment);
          Deliver();
        });
        delay += response.pause_ms;
      }
      if (response.close) {
        Later(delay, [this] {
          inbox.push_back({});
          Deliver();
        });
      }
    }
  }

  static EFI_STATUS EFIAPI GetModeData(EFI_TCP4_PROTOCOL* self, Tcp4ConnectionState* state,
                                       EFI_TCP4_CONFIG_DATA* config, EFI_IP4_MODE_DATA*,
                                       EFI_MANAGED_NETWORK_CONFIG_DATA*, EFI_SIMPLE_NETWORK_MODE*) {
    TcpChild& child = Of(self);
    if (state != nullptr) {
      *state = child.connection ? Tcp4ConnectionState::Established : Tcp4ConnectionState::Closed;
    }
    if (config != nullptr && child.config) *config = *child.config;
    return EFI_SUCCESS;
  }
  static EFI_STATUS EFIAPI Configure(EFI_TCP4_PROTOCOL* self, EFI_TCP4_CONFIG_DATA* config) {
    TcpChild& child = Of(self);
    if (config == nullptr) {
      child.CancelAll();
      child.config.reset();
      child.End(Network::End::Dropped);
      return EFI_SUCCESS;
    }
    if (child.config) return EFI_ACCESS_DENIED;
    child.config = *config;
    return EFI_SUCCESS;
  }
  static EFI_STATUS EFIAPI Routes(EFI_TCP4_PROTOCOL* self, bool, EFI_IPv4_ADDRESS* subnet,
                                  EFI_IPv4_ADDRESS* mask, EFI_IPv4_ADDRESS* gateway) {
    Of(self).network.routes.push_back({*subnet, *mask, *gateway});
    return EFI_SUCCESS;
  }
  static EFI_STATUS EFIAPI Connect(EFI_TCP4_PROTOCOL* self, EFI_TCP4_CONNECTION_TOKEN* token) {
    TcpChild& child = Of(self);
    if (!child.config) return EFI_NOT_STARTED;
    const Network::Answer answer = child.network.connect_answer;
    if (answer == Network::Answer::Ignore) return EFI_SUCCESS;
    child.Later(10, [&child, token, answer] {
      if (answer == Network::Answer::Refuse) {
        return Complete(token->CompletionToken.Event, token->CompletionToken.Status,
                        EFI_CONNECTION_REFUSED);
      }
      const EFI_TCP4_ACCESS_POINT& point = child.config->AccessPoint;
      child.network.connections.push_back(
          {point.StationAddress, point.RemoteAddress, point.RemotePort, {}});
      child.connection = child.network.connections.size() - 1;
      Complete(token->CompletionToken.Event, token->CompletionToken.Status, EFI_SUCCESS);
    });
    return EFI_SUCCESS;
  }
  static EFI_STATUS EFIAPI Transmit(EFI_TCP4_PROTOCOL* self, EFI_TCP4_IO_TOKEN* token) {
    TcpChild& child = Of(self);
    if (!child.connection) return EFI_NOT_STARTED;
    if (child.closed_by_peer) return EFI_CONNECTION_FIN;
    const EFI_TCP4_TRANSMIT_DATA& data = *token->Packet.TxData;
    for (uint32_t i = 0; i < data.FragmentCount; ++i) {
      child.outbox.append(static_cast<const char*>(data.FragmentTable[i].FragmentBuffer),
                          data.FragmentTable[i].FragmentLength);
    }
    child.Later(1, [&child, token] {
      Complete(token->CompletionToken.Event, token->CompletionToken.Status, EFI_SUCCESS);
      child.Answer();
    });
    return EFI_SUCCESS;
  }
  static EFI_STATUS EFIAPI Receive(EFI_TCP4_PROTOCOL* self, EFI_TCP4_IO_TOKEN* token) {
    TcpChild& child = Of(self);
    if (!child.connection) return EFI_NOT_STARTED;
    if (child.closed_by_peer) return EFI_CONNECTION_FIN;
    if (child.receiving != nullptr) return EFI_ACCESS_DENIED;
    child.receiving = token;
    child.Deliver();
    return EFI_SUCCESS;
  }
  static EFI_STATUS EFIAPI Close(EFI_TCP4_PROTOCOL* self, EFI_TCP4_CLOSE_TOKEN* token) {
    TcpChild& child = Of(self);
    child.CancelAll();
    child.End(token->AbortOnClose ? Network::End::Reset : Network::End::Closed);
    Complete(token->CompletionToken.Event, token->CompletionToken.Status, EFI_SUCCESS);
    return EFI_SUCCESS;
  }
  static EFI_STATUS EFIAPI Cancel(EFI_TCP4_PROTOCOL* self, EFI_TCP4_COMPLETION_TOKEN* token) {
    TcpChild& child = Of(self);
    if (token != nullptr &&
        (child.receiving == nullptr || token != &child.receiving->CompletionToken)) {
      return EFI_NOT_FOUND;
    }
    child.CancelAll();
    return EFI_SUCCESS;
  }
  static EFI_STATUS EFIAPI PollTcp(EFI_TCP4_PROTOCOL* self) {
    Of(self).Poll();
    return EFI_SUCCESS;
  }
};

template <class Binding>
struct Network::ServiceBinding {
  Binding binding;
  Network* network;

  static Network& Of(EFI_SERVICE_BINDING_PROTOCOL* self) {
    return *reinterpret_cast<ServiceBinding*>(self)->network;
  }
  template <class ChildType>
  static ChildType* Make(Network& network) {
    auto child = std::make_unique<ChildType>(network);
    ChildType* made = child.get();
    network.children_.push_back(std::move(child));
    return made;
  }
  static EFI_STATUS EFIAPI CreateChild(EFI_SERVICE_BINDING_PROTOCOL* self, EFI_HANDLE* handle) {
    Network& network = Of(self);
    Handles& handles = network.firmware_.handles();
    if constexpr (std::is_same_v<Binding, EFI_DHCP4_SERVICE_BINDING_PROTOCOL>) {
      auto* child = Make<DhcpChild>(network);
      child->handle = *handle = handles.Install(&child->protocol, *handle);
    } else if constexpr (std::is_same_v<Binding, EFI_UDP4_SERVICE_BINDING_PROTOCOL>) {
      auto* child = Make<UdpChild>(network);
      child->handle = *handle = handles.Install(&child->protocol, *handle);
    } else {
      auto* child = Make<TcpChild>(network);
      child->handle = *handle = handles.Install(&child->protocol, *handle);
    }
    return EFI_SUCCESS;
  }
  static EFI_STATUS EFIAPI DestroyChild(EFI_SERVICE_BINDING_PROTOCOL* self, EFI_HANDLE handle) {
    Network& network = Of(self);
    for (auto it = network.children_.begin(); it != network.children_.end(); ++it) {
      if ((*it)->handle != handle) continue;
      (*it)->CancelAll();
      *(*it)->alive = false;
      network.firmware_.handles().Remove(handle);
      network.children_.erase(it);
      return EFI_SUCCESS;
    }
    return EFI_INVALID_PARAMETER;
  }
};

Network::Network(Firmware& firmware, uint8_t slot) : firmware_(firmware), slot_(slot) {
  dhcp_binding_.reset(new ServiceBinding<EFI_DHCP4_SERVICE_BINDING_PROTOCOL>{{}, this});
  udp_binding_.reset(new ServiceBinding<EFI_UDP4_SERVICE_BINDING_PROTOCOL>{{}, this});
  tcp_binding_.reset(new ServiceBinding<EFI_TCP4_SERVICE_BINDING_PROTOCOL>{{}, this});
  dhcp_binding_->binding = {{ServiceBinding<EFI_DHCP4_SERVICE_BINDING_PROTOCOL>::CreateChild,
                             ServiceBinding<EFI_DHCP4_SERVICE_BINDING_PROTOCOL>::DestroyChild}};
  udp_binding_->binding = {{ServiceBinding<EFI_UDP4_SERVICE_BINDING_PROTOCOL>::CreateChild,
                            ServiceBinding<EFI_UDP4_SERVICE_BINDING_PROTOCOL>::DestroyChild}};
  tcp_binding_->binding = {{ServiceBinding<EFI_TCP4_SERVICE_BINDING_PROTOCOL>::CreateChild,
                            ServiceBinding<EFI_TCP4_SERVICE_BINDING_PROTOCOL>::DestroyChild}};
  PlugIn();
}

void Network::PlugIn() {
  for (auto& child : children_) *child->alive = false;
  children_.clear();
  Handles& handles = firmware_.handles();
  device_ = handles.AddDevice(PciPath(slot_));
  handles.Install(&dhcp_binding_->binding, device_);
  handles.Install(&udp_binding_->binding, device_);
  handles.Install(&tcp_binding_->binding, device_);
}

Network::~Network() {
  ReleaseResidents();
  for (auto& child : children_) *child->alive = false;
}

void Network::DropIdleConnections() {
  for (auto& child : children_) child->DropByPeer();
}

size_t Network::live_children() const { return children_.size(); }

size_t Network::pending_tokens() const {
  size_t count = 0;
  for (const auto& child : children_) count += child->pending();
  return count;
}

}  // namespace host
