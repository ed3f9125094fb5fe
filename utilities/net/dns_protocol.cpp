#include "utilities/net/dns_protocol.h"

#include <memory>
#include <string_view>

#include "base/resident.h"
#include "settings/online_update.h"
#include "uefi/udp4.h"
#include "utilities/net/clock_random.h"
#include "utilities/net/dns_message.h"
#include "utilities/net/net_io.h"
#include "utilities/net/update_addresses.h"

using utilities::net::Completion;
using Udp4Child =
    utilities::net::ServiceChild<EFI_UDP4_SERVICE_BINDING_PROTOCOL, EFI_UDP4_PROTOCOL>;

// One resolver session: a UDP child that talks to one DNS server.
struct DnsInstanceData {
  EFI_IP4_IPCONFIG_DATA* routes = nullptr;
  EFI_HANDLE image_handle = nullptr;
  EFI_HANDLE protocol_handle = nullptr;
  EFI_IPv4_ADDRESS station{};
  EFI_IPv4_ADDRESS subnet_mask{};
  EFI_IPv4_ADDRESS server{};
  uint16_t transaction_id = 0;
  EFI_UDP4_SESSION_DATA session{};
  // The tokens' events outlive the child, which cancels what is pending when it goes.
  std::unique_ptr<Completion> transmitted;
  std::unique_ptr<Completion> received;
  std::unique_ptr<Udp4Child> udp;
};

namespace utilities::net {
namespace {

constexpr uint64_t kDnsWait = Seconds(10);
constexpr size_t kReplyLimit = 512;

// The latest DNSInit's instance is the one in use; an earlier one goes with its child.
std::unique_ptr<DnsInstanceData>& CurrentInstance() {
  return Resident<std::unique_ptr<DnsInstanceData>>();
}

void Forget(std::unique_ptr<Udp4Child>& udp) {
  if (udp) (*udp)->Cancel(udp->get(), nullptr);
  udp.reset();
}

EFI_STATUS Configure(DnsInstanceData& dns) {
  EFI_UDP4_CONFIG_DATA config{
      .AcceptBroadcast = true,
      .AcceptPromiscuous = false,
      .AcceptAnyPort = false,
      .AllowDuplicatePort = true,
      .TypeOfService = 0,
      .TimeToLive = 64,
      .DoNotFragment = false,
      .ReceiveTimeout = 0,
      .TransmitTimeout = 0,
      .UseDefaultAddress = false,
      .StationAddress = dns.station,
      .SubnetMask = dns.subnet_mask,
      .StationPort = 0,
      .RemoteAddress = dns.server,
      .RemotePort = kDnsPort,
  };
  EFI_UDP4_PROTOCOL& udp = *dns.udp->get();
  if (const EFI_STATUS status = udp.Configure(&udp, &config); IsError(status)) {
    Trace(u"Configure UDP4 Instance Fail\n");
    return status;
  }
  if (dns.routes != nullptr && dns.routes->RouteTable != nullptr) {
    for (uint32_t i = 0; i < dns.routes->RouteTableSize; ++i) {
      EFI_IP4_ROUTE_TABLE& route = dns.routes->RouteTable[i];
      if (route.GatewayAddress == EFI_IPv4_ADDRESS{}) continue;
      const EFI_STATUS status =
          udp.Routes(&udp, false, &route.SubnetAddress, &route.SubnetMask, &route.GatewayAddress);
      if (IsError(status)) {
        Trace(u"Udp Add Route Fail, Status = %r\n", status);
        Trace(u"DNS add route table fail\n");
        return status;
      }
    }
  }
  TRY(udp.GetModeData(&udp, &config, nullptr, nullptr, nullptr));
  dns.session = {.SourceAddress = dns.station,
                 .SourcePort = config.StationPort,
                 .DestinationAddress = dns.server,
                 .DestinationPort = kDnsPort};
  return EFI_SUCCESS;
}

// Waits for a token, and takes it back from the driver when the wait ends without it.
template <typename Token>
EFI_STATUS Await(DnsInstanceData& dns, Completion& completion, Token& token) {
  EFI_UDP4_PROTOCOL& udp = *dns.udp->get();
  const EFI_STATUS waited = WaitFor(completion, kDnsWait, [&udp] { udp.Poll(&udp); });
  if (IsError(waited)) {
    udp.Cancel(&udp, &token);
    completion.Clear();
    return waited;
  }
  completion.Clear();
  return token.Status;
}

EFI_STATUS Transmit(DnsInstanceData& dns, const Bytes& query) {
  EFI_UDP4_TRANSMIT_DATA data{
      .UdpSessionData = &dns.session,
      .GatewayAddress = nullptr,
      .DataLength = static_cast<uint32_t>(query.size()),
      .FragmentCount = 1,
      .FragmentTable = {{static_cast<uint32_t>(query.size()), const_cast<uint8_t*>(query.data())}}};
  EFI_UDP4_COMPLETION_TOKEN token{.Event = dns.transmitted->event(), .Status = EFI_NOT_READY};
  token.Packet.TxData = &data;
  dns.transmitted->Clear();
  EFI_UDP4_PROTOCOL& udp = *dns.udp->get();
  TRY(udp.Transmit(&udp, &token));
  return Await(dns, *dns.transmitted, token);
}

// The next datagram, copied out of the driver's buffers, which go back at once.
Result<Bytes> Receive(DnsInstanceData& dns) {
  EFI_UDP4_COMPLETION_TOKEN token{.Event = dns.received->event(), .Status = EFI_NOT_READY};
  token.Packet.RxData = nullptr;
  dns.received->Clear();
  EFI_UDP4_PROTOCOL& udp = *dns.udp->get();
  if (const EFI_STATUS status = udp.Receive(&udp, &token); IsError(status)) {
    Trace(u"DNSReceive failed: %r\n", status);
    return Error(status);
  }
  TRY(Await(dns, *dns.received, token));
  EFI_UDP4_RECEIVE_DATA* data = token.Packet.RxData;
  if (data == nullptr) return Error(EFI_PROTOCOL_ERROR);
  Bytes reply;
  for (uint32_t i = 0; i < data->FragmentCount && reply.size() < kReplyLimit; ++i) {
    const EFI_UDP4_FRAGMENT_DATA& fragment = data->FragmentTable[i];
    const auto* bytes = static_cast<const uint8_t*>(fragment.FragmentBuffer);
    const size_t take = std::min<size_t>(fragment.FragmentLength, kReplyLimit - reply.size());
    reply.insert(reply.end(), bytes, bytes + take);
  }
  Boot().SignalEvent(data->RecycleSignal);
  return reply;
}

EFI_STATUS Resolve(DnsInstanceData* dns, std::string_view host) {
  if (dns == nullptr || !dns->udp) return EFI_NOT_STARTED;
  dns->transaction_id = static_cast<uint16_t>(ClockRandom32());
  const Bytes query = TRY(BuildDnsQuery(host, dns->transaction_id));
  if (const EFI_STATUS status = Transmit(*dns, query); IsError(status)) {
    Trace(u"DNSTransmit Fail\n");
    return status;
  }
  const auto reply = Receive(*dns);
  if (!reply) {
    Trace(u"DNS Receive Fail: %r\n", reply.status());
    return reply.status();
  }
  std::u16string_view why;
  const auto address = ReadDnsAnswer(query, *reply, &why);
  if (!address) {
    Trace(why);
    return address.status();
  }
  const EFI_IPv4_ADDRESS& a = *address;
  Trace(u"RemoteIP = %d.%d.%d.%d\n", a.Addr[0], a.Addr[1], a.Addr[2], a.Addr[3]);
  Addresses().resolved_server = a;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI DeviceHandle(KESTO_DNS_PROTOCOL* /*self*/, size_t* count, EFI_HANDLE** handles) {
  const EFI_STATUS status =
      LocateDeviceHandles(EFI_UDP4_SERVICE_BINDING_PROTOCOL::kGuid, count, handles);
  if (IsError(status)) Trace(u"DNS : Locate Handle Buffer = %r\n", status);
  return status;
}

EFI_STATUS EFIAPI Init(KESTO_DNS_PROTOCOL* self, DnsInstanceData** instance,
                       EFI_IPv4_ADDRESS* subnet_mask) {
  if (self == nullptr || instance == nullptr || subnet_mask == nullptr) {
    return EFI_INVALID_PARAMETER;
  }
  auto& current = CurrentInstance();
  if (current) Forget(current->udp);
  current = std::make_unique<DnsInstanceData>();
  current->image_handle = self->ImageHandle;
  current->protocol_handle = self->Handle;
  current->station = Addresses().dns_station;
  current->server = Addresses().dns_server;
  current->subnet_mask = *subnet_mask;
  auto transmitted = Completion::Create();
  auto received = Completion::Create();
  if (!transmitted || !received) {
    Trace(u"Allocate memory fail\n");
    current.reset();
    return EFI_OUT_OF_RESOURCES;
  }
  current->transmitted = std::move(*transmitted);
  current->received = std::move(*received);
  *instance = current.get();
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI Connect(KESTO_DNS_PROTOCOL* /*self*/, EFI_HANDLE device,
                          EFI_IP4_IPCONFIG_DATA* routes, DnsInstanceData* instance) {
  if (device == nullptr) return EFI_ABORTED;
  if (instance == nullptr || instance != CurrentInstance().get()) return EFI_INVALID_PARAMETER;
  instance->routes = routes;
  Forget(instance->udp);
  auto udp = Udp4Child::Create(device, instance->image_handle);
  if (!udp) {
    Trace(u"Open Udp4 Protocol Fail\n");
    return udp.status();
  }
  instance->udp = std::move(*udp);
  const EFI_STATUS status = Configure(*instance);
  if (IsError(status)) Forget(instance->udp);
  return status;
}

EFI_STATUS EFIAPI GetIPbyName(KESTO_DNS_PROTOCOL* /*self*/, DnsInstanceData* instance,
                              char* host_name) {
  if (host_name == nullptr) return EFI_INVALID_PARAMETER;
  return Resolve(instance, host_name);
}

EFI_STATUS EFIAPI GetIdxIPbyName(KESTO_DNS_PROTOCOL* /*self*/, DnsInstanceData* instance) {
  return Resolve(instance, settings::kIndexServerHost);
}

}  // namespace

KESTO_DNS_PROTOCOL& DnsProtocol() {
  auto& protocol = Resident<KESTO_DNS_PROTOCOL>();
  protocol.DNSDeviceHandle = DeviceHandle;
  protocol.DNSInit = Init;
  protocol.DNSConnect = Connect;
  protocol.GetIPbyName = GetIPbyName;
  protocol.GetIdxIPbyName = GetIdxIPbyName;
  return protocol;
}

}  // namespace utilities::net
