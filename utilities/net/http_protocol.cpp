#include "utilities/net/http_protocol.h"

#include <algorithm>

#include "base/resident.h"
#include "utilities/net/http_instance.h"
#include "utilities/net/http_message.h"
#include "utilities/net/ipv4_text.h"
#include "utilities/net/update_addresses.h"

namespace utilities::net {
namespace {

constexpr size_t kSegmentSize = 4096;
// The TCP driver gives up a connect after its own time-out of 15 s; this is the backstop.
constexpr uint64_t kConnectWait = Seconds(20);
constexpr uint64_t kTransmitWait = Seconds(10);
// How long a response may pause before the transfer is given up.
constexpr uint64_t kSegmentWait = Seconds(20);
constexpr uint64_t kCloseWait = Seconds(10);
// How long a reset may take to leave, in polls of a millisecond.
constexpr int kResetPolls = 200;

std::unique_ptr<HttpInstanceData>& CurrentInstance() {
  return Resident<std::unique_ptr<HttpInstanceData>>();
}

char16_t* DownloadFileNameBuffer() {
  struct Name {
    char16_t units[KESTO_HTTP_PROTOCOL::kDownloadFileNameUnits] = u"\\Download.zip";
  };
  return Resident<Name>().units;
}

void Forget(std::unique_ptr<Tcp4Child>& tcp) {
  if (tcp) {
    (*tcp)->Cancel(tcp->get(), nullptr);
    (*tcp)->Configure(tcp->get(), nullptr);
  }
  tcp.reset();
}

// Ends a connection that a failed transfer leaves behind with a reset, so that the server is told
// at once, and forgets it. A given-up wait ends every wait, so this one polls on its own.
void Abandon(HttpInstanceData& http) {
  if (!http.tcp) return;
  EFI_TCP4_PROTOCOL& tcp = *http.tcp->get();
  EFI_TCP4_CLOSE_TOKEN token{
      .CompletionToken = {.Event = http.closed->event(), .Status = EFI_NOT_READY},
      .AbortOnClose = true};
  http.closed->Clear();
  if (!IsError(tcp.Close(&tcp, &token))) {
    for (int poll = 0; poll < kResetPolls && !http.closed->done(); ++poll) {
      tcp.Poll(&tcp);
      Boot().Stall(1000);
    }
  }
  http.closed->Clear();
  Forget(http.tcp);
}

EFI_STATUS Await(HttpInstanceData& http, Completion& completion, uint64_t timeout,
                 EFI_TCP4_COMPLETION_TOKEN& token) {
  EFI_TCP4_PROTOCOL& tcp = *http.tcp->get();
  const EFI_STATUS waited = WaitFor(completion, timeout, [&tcp] { tcp.Poll(&tcp); });
  completion.Clear();
  if (IsError(waited)) {
    tcp.Cancel(&tcp, &token);
    completion.Clear();
    return waited;
  }
  return token.Status;
}

EFI_STATUS AddRoutes(HttpInstanceData& http) {
  if (http.routes == nullptr || http.routes->RouteTable == nullptr) return EFI_SUCCESS;
  EFI_TCP4_PROTOCOL& tcp = *http.tcp->get();
  for (uint32_t i = 0; i < http.routes->RouteTableSize; ++i) {
    EFI_IP4_ROUTE_TABLE& route = http.routes->RouteTable[i];
    if (route.GatewayAddress == EFI_IPv4_ADDRESS{}) continue;
    const EFI_STATUS status =
        tcp.Routes(&tcp, false, &route.SubnetAddress, &route.SubnetMask, &route.GatewayAddress);
    if (IsError(status)) {
      Trace(u"TCP Add Route Fail, Status = %r\n", status);
      Trace(u"HTTP add route table fail\n");
      return status;
    }
  }
  return EFI_SUCCESS;
}

// A new child on the instance's device, configured, routed and connected.
EFI_STATUS OpenConnection(HttpInstanceData& http) {
  Forget(http.tcp);
  auto tcp = Tcp4Child::Create(http.device, http.image_handle);
  if (!tcp) {
    Trace(u"Open Tcp4 Protocol Fail\n");
    return tcp.status();
  }
  http.tcp = std::move(*tcp);
  EFI_TCP4_PROTOCOL& protocol = *http.tcp->get();
  http.config.AccessPoint.RemoteAddress = Addresses().resolved_server;
  if (const EFI_STATUS status = protocol.Configure(&protocol, &http.config); IsError(status)) {
    Trace(u"Configure Instance Fail\n");
    Forget(http.tcp);
    return status;
  }
  EFI_STATUS status = AddRoutes(http);
  if (!IsError(status)) {
    EFI_TCP4_CONNECTION_TOKEN token{{.Event = http.connected->event(), .Status = EFI_NOT_READY}};
    http.connected->Clear();
    status = protocol.Connect(&protocol, &token);
    if (IsError(status)) {
      Trace(u"Connect to Server Fail\n");
    } else {
      status = Await(http, *http.connected, kConnectWait, token.CompletionToken);
      if (IsError(status)) Trace(u"Connect to Flag Fail=%r\n", status);
    }
  }
  if (IsError(status)) Forget(http.tcp);
  return status;
}

EFI_STATUS Transmit(HttpInstanceData& http, const std::string& request) {
  EFI_TCP4_TRANSMIT_DATA data{.Push = true,
                              .Urgent = false,
                              .DataLength = static_cast<uint32_t>(request.size()),
                              .FragmentCount = 1,
                              .FragmentTable = {{static_cast<uint32_t>(request.size()),
                                                 const_cast<char*>(request.data())}}};
  EFI_TCP4_IO_TOKEN token{{.Event = http.transmitted->event(), .Status = EFI_NOT_READY}};
  token.Packet.TxData = &data;
  http.transmitted->Clear();
  EFI_TCP4_PROTOCOL& tcp = *http.tcp->get();
  TRY(tcp.Transmit(&tcp, &token));
  return Await(http, *http.transmitted, kTransmitWait, token.CompletionToken);
}

// The next segment; EFI_CONNECTION_FIN once the server has closed.
Result<ByteSpan> ReceiveSegment(HttpInstanceData& http) {
  EFI_TCP4_RECEIVE_DATA data{.UrgentFlag = false,
                             .DataLength = kSegmentSize,
                             .FragmentCount = 1,
                             .FragmentTable = {{kSegmentSize, http.receive_buffer.data()}}};
  EFI_TCP4_IO_TOKEN token{{.Event = http.received->event(), .Status = EFI_NOT_READY}};
  token.Packet.RxData = &data;
  http.received->Clear();
  EFI_TCP4_PROTOCOL& tcp = *http.tcp->get();
  TRY(tcp.Receive(&tcp, &token));
  TRY(Await(http, *http.received, kSegmentWait, token.CompletionToken));
  const size_t length = std::min<size_t>(data.FragmentTable[0].FragmentLength, kSegmentSize);
  return ByteSpan(http.receive_buffer.data(), length);
}

struct Exchange {
  Result<PoolBuffer> body;
  bool answered;  // Some of a response arrived.
};

Exchange Transfer(HttpInstanceData& http, const std::string& request, size_t limit) {
  if (const EFI_STATUS status = Transmit(http, request); IsError(status)) {
    Trace(u"GET Fail\n");
    return {Error(status), false};
  }
  HttpResponse response(limit);
  TransferProgress& progress = Progress();
  bool answered = false;
  for (;;) {
    const auto segment = ReceiveSegment(http);
    if (!segment) {
      Trace(u"HTTP Receive Fail: %r\n", segment.status());
      return {Error(segment.status()), answered};
    }
    answered = answered || !segment->empty();
    const auto complete = response.Take(*segment);
    if (!complete) return {Error(complete.status()), true};
    progress.expected = response.expected();
    progress.received = response.received();
    if (progress.on_segment) progress.on_segment();
    if (*complete) return {response.TakeBody(), true};
  }
}

bool IsDropped(EFI_STATUS status) {
  return status == EFI_CONNECTION_FIN || status == EFI_CONNECTION_RESET ||
         status == EFI_NOT_STARTED || status == EFI_ACCESS_DENIED;
}

EFI_STATUS EFIAPI DeviceHandle(KESTO_HTTP_PROTOCOL* /*self*/, size_t* count, EFI_HANDLE** handles) {
  const EFI_STATUS status =
      LocateDeviceHandles(EFI_TCP4_SERVICE_BINDING_PROTOCOL::kGuid, count, handles);
  if (IsError(status)) Trace(u"Locate Handle Buffer = %r\n", status);
  return status;
}

EFI_STATUS EFIAPI StrToIpv4(char16_t* text, EFI_IPv4_ADDRESS* address) {
  if (text == nullptr) return EFI_SUCCESS;
  const auto parsed = ParseIpv4(text);
  if (parsed && address != nullptr) *address = *parsed;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI Init(KESTO_HTTP_PROTOCOL* self, HttpInstanceData** instance,
                       EFI_IPv4_ADDRESS* station, EFI_IPv4_ADDRESS* subnet_mask) {
  if (self == nullptr || instance == nullptr || station == nullptr || subnet_mask == nullptr) {
    return EFI_INVALID_PARAMETER;
  }
  auto& current = CurrentInstance();
  if (current) Forget(current->tcp);
  current = std::make_unique<HttpInstanceData>();
  *instance = nullptr;  // The earlier instance is gone, whatever follows.
  HttpInstanceData& http = *current;
  http.image_handle = self->ImageHandle;
  http.protocol_handle = self->Handle;
  http.option = {.ReceiveBufferSize = 0xFFFF,
                 .SendBufferSize = 0xFFFF,
                 .MaxSynBackLog = 5,
                 .ConnectionTimeout = 15,
                 .DataRetries = 12,
                 .FinTimeout = 2,
                 .TimeWaitTimeout = 1,
                 .KeepAliveProbes = 6,
                 .KeepAliveTime = 7200,
                 .KeepAliveInterval = 30,
                 .EnableNagle = true,
                 .EnableTimeStamp = false,
                 .EnableWindowScaling = false,
                 .EnableSelectiveAck = false,
                 .EnablePathMtuDiscovery = false};
  http.config = {.TypeOfService = 0,
                 .TimeToLive = 128,
                 .AccessPoint = {.UseDefaultAddress = false,
                                 .StationAddress = *station,
                                 .SubnetMask = *subnet_mask,
                                 .StationPort = 0,
                                 .RemoteAddress = {},
                                 .RemotePort = kHttpPort,
                                 .ActiveFlag = true},
                 .ControlOption = &http.option};
  auto buffer = PoolBuffer::Allocate(kSegmentSize + 1);
  auto connected = Completion::Create();
  auto transmitted = Completion::Create();
  auto received = Completion::Create();
  auto closed = Completion::Create();
  if (!buffer || !connected || !transmitted || !received || !closed) {
    Trace(u"Allocate memory fail\n");
    current.reset();
    return EFI_OUT_OF_RESOURCES;
  }
  http.receive_buffer = std::move(*buffer);
  http.connected = std::move(*connected);
  http.transmitted = std::move(*transmitted);
  http.received = std::move(*received);
  http.closed = std::move(*closed);
  *instance = &http;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI Connect(KESTO_HTTP_PROTOCOL* /*self*/, EFI_HANDLE device,
                          EFI_IP4_IPCONFIG_DATA* routes, HttpInstanceData* instance) {
  if (device == nullptr) return EFI_ABORTED;
  if (instance == nullptr || instance != CurrentInstance().get()) return EFI_INVALID_PARAMETER;
  instance->routes = routes;
  instance->device = device;
  return OpenConnection(*instance);
}

EFI_STATUS EFIAPI GetIdx(KESTO_HTTP_PROTOCOL* /*self*/, HttpInstanceData* instance, char* host,
                         char* path) {
  if (!IsCurrentHttpInstance(instance) || host == nullptr || path == nullptr) {
    return EFI_INVALID_PARAMETER;
  }
  auto body = HttpFetch(*instance, host, path, kUpdateIndexSizeLimit, kIndexFetchBound);
  if (!body) {
    Trace(u"HTTP_GET cmd fail\n");
    return body.status();
  }
  instance->index = AnalyzeIdx({reinterpret_cast<const char*>(body->data()), body->size()});
  // An index that says nothing for certain must not pass for one that offers nothing newer.
  if (!instance->index.readable) {
    Trace(u"GET_Idx: index unreadable\n");
    return EFI_VOLUME_CORRUPTED;
  }
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI Disconnect(KESTO_HTTP_PROTOCOL* /*self*/, HttpInstanceData* instance) {
  if (!IsCurrentHttpInstance(instance)) return EFI_INVALID_PARAMETER;
  if (!instance->tcp) return EFI_NOT_STARTED;
  EFI_TCP4_CLOSE_TOKEN token{
      .CompletionToken = {.Event = instance->closed->event(), .Status = EFI_NOT_READY},
      .AbortOnClose = false};
  instance->closed->Clear();
  EFI_TCP4_PROTOCOL& tcp = *instance->tcp->get();
  TRY(tcp.Close(&tcp, &token));
  const EFI_STATUS status = Await(*instance, *instance->closed, kCloseWait, token.CompletionToken);
  Forget(instance->tcp);
  return status;
}

}  // namespace

TransferProgress& Progress() { return Resident<TransferProgress>(); }

bool IsCurrentHttpInstance(const HttpInstanceData* instance) {
  return instance != nullptr && instance == CurrentInstance().get();
}

Result<PoolBuffer> HttpFetch(HttpInstanceData& http, std::string_view host, std::string_view path,
                             size_t limit, uint64_t bound) {
  const std::string request = TRY(BuildGetRequest(host, path));
  const StepBound step(bound);
  TRY(step.status());
  TransferProgress& progress = Progress();
  Exchange exchange{Error(EFI_NOT_STARTED), false};
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (!http.tcp && IsError(OpenConnection(http))) break;
    exchange = Transfer(http, request, limit);
    if (exchange.body || exchange.answered || !IsDropped(exchange.body.status())) break;
    Forget(http.tcp);
  }
  progress.expected = 0;
  progress.received = 0;
  Trace(u"ReceiveFile fin, Status = %r\n", exchange.body.status());
  // After a failed transfer the stream may hold the rest of the response: start afresh.
  if (!exchange.body) Abandon(http);
  return std::move(exchange.body);
}

KESTO_HTTP_PROTOCOL& HttpProtocol() {
  auto& protocol = Resident<KESTO_HTTP_PROTOCOL>();
  protocol.DeviceHandle = DeviceHandle;
  protocol.StrToIpv4 = StrToIpv4;
  protocol.HTTPInit = Init;
  protocol.HTTPConnect = Connect;
  protocol.GET_Idx = GetIdx;
  protocol.Unused = nullptr;
  protocol.HTTPDisconnect = Disconnect;
  protocol.DownloadFileName = DownloadFileNameBuffer();
  return protocol;
}

}  // namespace utilities::net
