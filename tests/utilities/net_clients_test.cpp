#include <gtest/gtest.h>

#include <string>

#include "engine/state.h"
#include "tests/host_firmware/firmware.h"
#include "tests/host_firmware/network.h"
#include "tests/utilities/net_fixtures.h"
#include "utilities/net/dns_message.h"
#include "utilities/net/http_instance.h"
#include "utilities/net/update_addresses.h"
#include "utilities/net/update_protocols.h"

namespace {

using namespace utilities::net;
using host::Network;
using net_fixtures::HttpResponseText;

constexpr EFI_IPv4_ADDRESS kStation{{10, 0, 0, 20}};
constexpr EFI_IPv4_ADDRESS kMask{{255, 255, 255, 0}};
constexpr EFI_IPv4_ADDRESS kRouter{{10, 0, 0, 1}};
constexpr EFI_IPv4_ADDRESS kDnsServer{{10, 0, 0, 53}};
constexpr EFI_IPv4_ADDRESS kServer{{10, 0, 0, 80}};

std::string Text(ByteSpan bytes) { return {bytes.begin(), bytes.end()}; }

class NetClients : public testing::Test {
 protected:
  NetClients() {
    engine::State().image_handle = firmware.image();
    InstallUpdateNetProtocols();
  }

  uint64_t now_ms() { return firmware.scheduler().now() / host::Scheduler::kMillisecond; }
  UpdateProtocols& protocols() { return OpenedProtocols(); }

  DnsInstanceData* ConnectDns(EFI_IP4_IPCONFIG_DATA* routes = nullptr) {
    Addresses().dns_server = kDnsServer;
    Addresses().dns_station = kStation;
    DnsInstanceData* dns = nullptr;
    EFI_IPv4_ADDRESS mask = kMask;
    EXPECT_EQ(protocols().dns->DNSInit(protocols().dns, &dns, &mask), EFI_SUCCESS);
    EXPECT_EQ(protocols().dns->DNSConnect(protocols().dns, network.device(), routes, dns),
              EFI_SUCCESS);
    return dns;
  }

  HttpInstanceData* ConnectHttp() {
    Addresses().resolved_server = kServer;
    HttpInstanceData* http = nullptr;
    EFI_IPv4_ADDRESS station = kStation;
    EFI_IPv4_ADDRESS mask = kMask;
    KESTO_HTTP_PROTOCOL* protocol = protocols().http;
    EXPECT_EQ(protocol->HTTPInit(protocol, &http, &station, &mask), EFI_SUCCESS);
    EXPECT_EQ(protocol->HTTPConnect(protocol, network.device(), nullptr, http), EFI_SUCCESS);
    protocols().download->HttpInstance = http;
    return http;
  }

  EFI_STATUS Download(const char* path, void** image = nullptr, size_t* size = nullptr) {
    return protocols().download->Download_File(protocols().download,
                                               const_cast<char*>("update.invalid"),
                                               const_cast<char*>(path), true, true, image, size);
  }

  host::Firmware firmware;
  Network network{firmware};
};

TEST_F(NetClients, InstallsTheFiveProtocolsOnceOnOneHandle) {
  const UpdateProtocols first = protocols();
  const size_t installed = firmware.handles().protocol_count();
  InstallUpdateNetProtocols();
  EXPECT_EQ(firmware.handles().protocol_count(), installed);
  EXPECT_EQ(protocols().handle, first.handle);
  EXPECT_EQ(protocols().download, first.download);
  ASSERT_NE(first.pppoe, nullptr);
  EXPECT_EQ(first.dns->Handle, first.handle);
  EXPECT_EQ(first.cable->ImageHandle, firmware.image());
  EXPECT_EQ(first.http->Unused, nullptr);
}

TEST_F(NetClients, DhcpGivesTheLeaseWithOneDefaultRoute) {
  network.lease = Network::Lease{kStation, kMask, kRouter};
  KESTO_CABLE_PROTOCOL* cable = protocols().cable;
  size_t count = 0;
  EFI_HANDLE* handles = nullptr;
  ASSERT_EQ(cable->DeviceHandle(cable, &count, &handles), EFI_SUCCESS);
  ASSERT_EQ(count, 1u);
  EFI_IP4_IPCONFIG_DATA config{};
  ASSERT_EQ(cable->Start(cable, handles[0], &config), EFI_SUCCESS);
  Boot().FreePool(handles);
  EXPECT_EQ(network.requested_options, (std::vector<uint8_t>{55, 3, 1, 3, 6}));
  EXPECT_EQ(config.StationAddress, kStation);
  EXPECT_EQ(config.SubnetMask, kMask);
  ASSERT_EQ(config.RouteTableSize, 1u);
  EXPECT_EQ(config.RouteTable[0].SubnetAddress, EFI_IPv4_ADDRESS{});
  EXPECT_EQ(config.RouteTable[0].SubnetMask, EFI_IPv4_ADDRESS{});
  EXPECT_EQ(config.RouteTable[0].GatewayAddress, kRouter);
  Boot().FreePool(config.RouteTable);
  EXPECT_EQ(network.live_children(), 0u);
}

EFI_STATUS EFIAPI BrokenClock(EFI_TIME* /*time*/, EFI_TIME_CAPABILITIES* /*capabilities*/) {
  return EFI_DEVICE_ERROR;
}

TEST_F(NetClients, DhcpWithoutALeaseFailsInTimeAndLeavesTheResultAlone) {
  struct Case {
    const char* what;
    std::optional<Network::Lease> lease;
    bool clock_stands;
    EFI_STATUS status;
    uint64_t min_ms, max_ms;
  };
  const Case cases[] = {
      {"no server", std::nullopt, false, EFI_TIMEOUT, 10'000, 12'500},
      // Without a ticking clock only the backstop ends the wait.
      {"no server, no clock", std::nullopt, true, EFI_TIMEOUT, 14'000, 16'000},
      {"server declines", Network::Lease{kStation, kMask, kRouter, 1500, false}, false,
       EFI_NO_RESPONSE, 1'500, 2'500},
  };
  EFI_RUNTIME_SERVICES& runtime = Runtime();
  const auto ticking = runtime.GetTime;
  for (const Case& c : cases) {
    network.lease = c.lease;
    if (c.clock_stands) runtime.GetTime = BrokenClock;
    EFI_IP4_IPCONFIG_DATA config{};
    config.RouteTableSize = 7;
    const uint64_t start = now_ms();
    EXPECT_EQ(protocols().cable->Start(protocols().cable, network.device(), &config), c.status)
        << c.what;
    runtime.GetTime = ticking;
    EXPECT_GE(now_ms() - start, c.min_ms) << c.what;
    EXPECT_LE(now_ms() - start, c.max_ms) << c.what;
    EXPECT_EQ(config.RouteTableSize, 7u) << c.what;
    EXPECT_EQ(config.RouteTable, nullptr) << c.what;
    EXPECT_EQ(network.live_children(), 0u) << c.what;
  }
  EFI_IP4_IPCONFIG_DATA config{};
  EXPECT_EQ(protocols().cable->Start(protocols().cable, nullptr, &config), EFI_INVALID_PARAMETER);
}

TEST_F(NetClients, DnsTakesTheAddressOfTheARecordBehindACname) {
  network.udp_peer = [](const Network::Datagram& query) -> std::optional<Bytes> {
    net_fixtures::DnsReply reply(query.data);
    reply.Answer(5, Bytes(0x90, 'c'));
    reply.Answer(1, {10, 0, 0, 80});
    return reply.bytes();
  };
  EFI_IP4_ROUTE_TABLE routes[2] = {{{}, {}, kRouter}, {{{10, 1, 0, 0}}, kMask, {}}};
  EFI_IP4_IPCONFIG_DATA config{kStation, kMask, 2, routes};
  DnsInstanceData* dns = ConnectDns(&config);
  ASSERT_EQ(protocols().dns->GetIPbyName(protocols().dns, dns, const_cast<char*>("a.b.com")),
            EFI_SUCCESS);
  EXPECT_EQ(Addresses().resolved_server, kServer);
  ASSERT_EQ(network.datagrams.size(), 1u);
  EXPECT_EQ(network.datagrams[0].to, kDnsServer);
  EXPECT_EQ(network.datagrams[0].port, kDnsPort);
  const Bytes name(network.datagrams[0].data.begin() + 12, network.datagrams[0].data.begin() + 21);
  EXPECT_EQ(name, (Bytes{1, 'a', 1, 'b', 3, 'c', 'o', 'm', 0}));
  ASSERT_EQ(network.routes.size(), 1u);  // Only the route with a gateway.
  EXPECT_EQ(network.routes[0].gateway, kRouter);
}

TEST_F(NetClients, DnsGivesUpASilentServerAfterTenSecondsAndTakesItsTokenBack) {
  DnsInstanceData* dns = ConnectDns();
  const uint64_t start = now_ms();
  EXPECT_EQ(protocols().dns->GetIPbyName(protocols().dns, dns, const_cast<char*>("a.b.com")),
            EFI_TIMEOUT);
  EXPECT_GE(now_ms() - start, 10'000u);
  EXPECT_LT(now_ms() - start, 11'000u);
  EXPECT_EQ(network.pending_tokens(), 0u);
  // A reply to another question, or a lie about the id, resolves nothing.
  network.udp_peer = [](const Network::Datagram& query) -> std::optional<Bytes> {
    Bytes reply = net_fixtures::DnsReply(query.data).bytes();
    reply[1] ^= 0xFF;
    return reply;
  };
  Addresses().resolved_server = {};
  dns = ConnectDns();
  EXPECT_EQ(protocols().dns->GetIPbyName(protocols().dns, dns, const_cast<char*>("a.b.com")),
            EFI_PROTOCOL_ERROR);
  EXPECT_EQ(Addresses().resolved_server, EFI_IPv4_ADDRESS{});
  EXPECT_EQ(network.live_children(), 1u);  // The earlier session's child is gone.
}

TEST_F(NetClients, IndexAndDownloadShareOneConnection) {
  const Bytes image(20000, 0xC5);
  const Bytes archive = net_fixtures::ZipArchive("A.CAP", image);
  const std::string index = net_fixtures::IndexText(
      {{4011, "/f/X.zip"}, {4012, "\\files\\board\\New.zip"}, {4010, "/f/Y.zip"}});
  network.http_peer = [&](Network::Connection&, const std::string& request) {
    if (request.starts_with("GET /firmware/idx"))
      return Network::Response{{HttpResponseText(index)}};
    const std::string response = HttpResponseText(Text(archive));
    // The header and body come split across small segments.
    std::vector<std::string> segments;
    for (size_t at = 0; at < response.size(); at += 3000)
      segments.push_back(response.substr(at, 3000));
    return Network::Response{segments};
  };
  auto& usb = firmware.AddFileSystem(host::UsbPath(1));
  auto& sata = firmware.AddFileSystem(host::SataPath(0));
  usb.Write(u"\\A.CAP", Bytes(50000, 0xEE));  // Longer than the new one.

  HttpInstanceData* http = ConnectHttp();
  KESTO_HTTP_PROTOCOL* protocol = protocols().http;
  ASSERT_EQ(protocol->GET_Idx(protocol, http, const_cast<char*>("update.invalid"),
                              const_cast<char*>("/firmware/idx/release/M.idx")),
            EFI_SUCCESS);
  EXPECT_EQ(http->index.newest.version, 4012u);
  const std::string path = DownloadPathOf(http->index.newest);
  EXPECT_EQ(path, "/files/board/New.zip");

  std::vector<uint64_t> seen;
  Progress().on_segment = [&] { seen.push_back(Progress().received); };
  void* data = nullptr;
  size_t size = 0;
  ASSERT_EQ(Download(path.c_str(), &data, &size), EFI_SUCCESS);
  Progress().on_segment = nullptr;
  EXPECT_TRUE(SameBytes({static_cast<uint8_t*>(data), size}, image));
  ASSERT_EQ(network.connections.size(), 1u);
  ASSERT_EQ(network.connections[0].requests.size(), 2u);
  EXPECT_TRUE(
      network.connections[0].requests[1].starts_with("GET /files/board/New.zip HTTP/1.1\r\n"));
  EXPECT_EQ(network.connections[0].remote, kServer);
  EXPECT_EQ(network.connections[0].port, 80);
  EXPECT_GT(seen.size(), 3u);
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
  uint64_t expected = 1, received = 1;
  protocols().download->GetDownloadProgress(protocols().download, &expected, &received);
  EXPECT_EQ(expected + received, 0u);

  EXPECT_EQ(usb.Read(u"\\A.CAP"), image);  // Cut to the new size.
  EXPECT_FALSE(sata.Read(u"\\A.CAP"));
  EXPECT_TRUE(std::u16string(protocol->DownloadFileName) == u"\\A.CAP");
}

TEST_F(NetClients, FailedTransfersWriteNothing) {
  const Bytes image(3000, 0x42);
  Bytes damaged = net_fixtures::ZipArchive("A.CAP", image);
  damaged.back() ^= 1;
  std::string reply;
  bool close = false;
  network.http_peer = [&](Network::Connection&, const std::string&) {
    if (reply.empty()) return Network::Response{{}, close};
    return Network::Response{{reply}, close};
  };
  auto& usb = firmware.AddFileSystem(host::UsbPath(1));
  ConnectHttp();

  struct Case {
    std::string reply;
    bool close;
    EFI_STATUS status;
  };
  const Case cases[] = {
      {HttpResponseText("missing", "404 Not Found"), false, EFI_NOT_FOUND},
      {HttpResponseText(Text(damaged)), false, EFI_CRC_ERROR},
      {HttpResponseText("whole body").substr(0, 44), true, EFI_CONNECTION_FIN},
      {"", false, EFI_TIMEOUT},  // Says nothing at all.
      {"HTTP/1.1 200 OK\r\nContent-Length: 99999999999\r\n\r\n", false, EFI_OUT_OF_RESOURCES},
  };
  for (const Case& c : cases) {
    reply = c.reply;
    close = c.close;
    EXPECT_EQ(Download("/a/B.zip"), c.status) << c.reply.substr(0, 30);
    EXPECT_EQ(network.pending_tokens(), 0u);
  }
  EXPECT_FALSE(usb.Read(u"\\A.CAP"));
  EXPECT_FALSE(usb.Read(u"\\Download.zip"));
  // The next sound answer goes through on a fresh connection.
  reply = HttpResponseText(Text(net_fixtures::ZipArchive("A.CAP", image)));
  close = false;
  EXPECT_EQ(Download("/a/B.zip"), EFI_SUCCESS);
  EXPECT_EQ(usb.Read(u"\\A.CAP"), image);
  EXPECT_EQ(protocols().download->Download_File(protocols().download, const_cast<char*>("h"),
                                                nullptr, true, true, nullptr, nullptr),
            EFI_INVALID_PARAMETER);
}

TEST_F(NetClients, WaitsForASlowServerButNotForOneThatStalls) {
  const Bytes image(10000, 3);
  const std::string response = HttpResponseText(Text(net_fixtures::ZipArchive("A.CAP", image)));
  uint64_t pause_ms = 0;
  network.http_peer = [&](Network::Connection&, const std::string&) {
    return Network::Response{{response.substr(0, 100), response.substr(100)}, false, pause_ms};
  };
  auto& usb = firmware.AddFileSystem(host::UsbPath(1));
  ConnectHttp();
  pause_ms = 25'000;
  EXPECT_EQ(Download("/a/B.zip"), EFI_TIMEOUT);
  EXPECT_FALSE(usb.Read(u"\\A.CAP"));
  pause_ms = 15'000;
  const uint64_t start = now_ms();
  EXPECT_EQ(Download("/a/B.zip"), EFI_SUCCESS);
  EXPECT_GE(now_ms() - start, 30'000u);
  EXPECT_EQ(usb.Read(u"\\A.CAP"), image);
}

TEST_F(NetClients, ConnectsAgainWhenTheServerClosedAnIdleConnection) {
  const Bytes image(100, 7);
  network.http_peer = [&](Network::Connection&, const std::string&) {
    return Network::Response{{HttpResponseText(Text(net_fixtures::ZipArchive("A.CAP", image)))}};
  };
  ConnectHttp();
  network.DropIdleConnections();
  EXPECT_EQ(Download("/a/B.zip"), EFI_SUCCESS);
  EXPECT_EQ(network.connections.size(), 2u);
}

TEST_F(NetClients, ConnectFailsWhenTheServerRefusesOrIsSilent) {
  Addresses().resolved_server = kServer;
  KESTO_HTTP_PROTOCOL* protocol = protocols().http;
  HttpInstanceData* http = nullptr;
  EFI_IPv4_ADDRESS station = kStation, mask = kMask;
  for (const auto& [answer, status] : {std::pair{Network::Answer::Refuse, EFI_CONNECTION_REFUSED},
                                       std::pair{Network::Answer::Ignore, EFI_TIMEOUT}}) {
    network.connect_answer = answer;
    ASSERT_EQ(protocol->HTTPInit(protocol, &http, &station, &mask), EFI_SUCCESS);
    EXPECT_EQ(protocol->HTTPConnect(protocol, network.device(), nullptr, http), status);
    EXPECT_EQ(network.live_children(), 0u);
  }
  EXPECT_EQ(protocol->HTTPConnect(protocol, nullptr, nullptr, http), EFI_ABORTED);
  // An instance that a later HTTPInit replaced is refused rather than used.
  HttpInstanceData* earlier = http;
  ASSERT_EQ(protocol->HTTPInit(protocol, &http, &station, &mask), EFI_SUCCESS);
  ASSERT_NE(http, earlier);
  char host[] = "update.invalid";
  char path[] = "/a.idx";
  EXPECT_EQ(protocol->HTTPDisconnect(protocol, earlier), EFI_INVALID_PARAMETER);
  EXPECT_EQ(protocol->GET_Idx(protocol, earlier, host, path), EFI_INVALID_PARAMETER);
  protocols().download->HttpInstance = earlier;
  EXPECT_EQ(Download("/a/B.zip"), EFI_NOT_STARTED);
  EFI_IPv4_ADDRESS address{{1, 2, 3, 4}};
  EXPECT_EQ(protocol->StrToIpv4(const_cast<char16_t*>(u"1.2.3"), &address), EFI_SUCCESS);
  EXPECT_EQ(address, (EFI_IPv4_ADDRESS{{1, 2, 3, 4}}));
  protocol->StrToIpv4(const_cast<char16_t*>(u"192.168.1.10"), &address);
  EXPECT_EQ(address, (EFI_IPv4_ADDRESS{{192, 168, 1, 10}}));
}

}  // namespace
