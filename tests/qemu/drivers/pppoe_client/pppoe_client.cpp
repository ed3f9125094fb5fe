// Runs the PPPoE client on the machine's first card during POST, as the online update does, and
// logs each step. While the session is up, the firmware's own IPv4 stack pings the peer from the
// address that the session brought, through the board's encapsulation; then the session ends.

#include <cstring>

#include "platform/runtime/image_entry.h"
#include "protocols/online_update.h"
#include "tests/support/post_task.h"
#include "utilities/net/pppoe_config.h"
#include "utilities/net/pppoe_ip4.h"
#include "utilities/net/pppoe_protocol.h"

namespace {

// The test peer's account.
constexpr char kName[] = "kesto";
constexpr char kPassword[] = "pppoe-test-pw";
constexpr size_t kSessionHoldMicroseconds = 3'000'000;

EFI_HANDLE image_handle = nullptr;

// What this test needs of the firmware's IPv4 protocol: an instance that holds the session's
// address and sends echo requests to the peer.
struct Ip4ConfigData {
  uint8_t default_protocol;
  bool accept_any_protocol;
  bool accept_icmp_errors;
  bool accept_broadcast;
  bool accept_promiscuous;
  bool use_default_address;
  EFI_IPv4_ADDRESS station_address;
  EFI_IPv4_ADDRESS subnet_mask;
  uint8_t type_of_service;
  uint8_t time_to_live;
  bool do_not_fragment;
  bool raw_data;
  uint32_t receive_timeout;
  uint32_t transmit_timeout;
};
static_assert(sizeof(Ip4ConfigData) == 28);

struct Ip4TransmitData {
  EFI_IPv4_ADDRESS destination;
  void* override_data;
  uint32_t options_length;
  void* options;
  uint32_t total_length;
  uint32_t fragment_count;
  uint32_t fragment_length;
  void* fragment;
};
static_assert(sizeof(Ip4TransmitData) == 56);

struct Ip4Token {
  EFI_EVENT event;
  EFI_STATUS status;
  Ip4TransmitData* data;
};

struct Ip4Protocol {
  void* get_mode_data;
  EFI_STATUS(EFIAPI* Configure)(Ip4Protocol* self, Ip4ConfigData* config);
  void* groups;
  void* routes;
  EFI_STATUS(EFIAPI* Transmit)(Ip4Protocol* self, Ip4Token* token);
  void* receive;
  void* cancel;
  EFI_STATUS(EFIAPI* Poll)(Ip4Protocol* self);
};

uint16_t Checksum(ByteSpan bytes) {
  uint32_t sum = 0;
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) sum += bytes[i] << 8 | bytes[i + 1];
  while (sum >> 16) sum = (sum & 0xFFFF) + (sum >> 16);
  return static_cast<uint16_t>(~sum);
}

// Pings the peer through the firmware's own IPv4 stack, which the board carries in the session.
void PingPeer(EFI_HANDLE device, const EFI_IPv4_ADDRESS& address, const EFI_IPv4_ADDRESS& peer) {
  auto* binding = ProtocolOn<utilities::net::Ip4ServiceBinding>(device);
  EFI_HANDLE child = nullptr;
  if (binding == nullptr || IsError(binding->CreateChild(binding, &child))) {
    tests::Say(u"pppoe ip4 none");
    return;
  }
  auto* ip4 = ProtocolOn<Ip4Protocol>(child, utilities::net::kIp4ProtocolGuid);
  Ip4ConfigData config{};
  config.default_protocol = 1;  // ICMP.
  config.accept_icmp_errors = true;
  config.station_address = address;
  config.subnet_mask = {{255, 255, 255, 0}};
  config.time_to_live = 64;
  tests::Say(u"pppoe ip4 configure %r", ip4->Configure(ip4, &config));
  for (uint8_t sequence = 0; sequence < 5; ++sequence) {
    uint8_t echo[24] = {8, 0, 0, 0, 0x4B, 0x50, 0, sequence, 'k', 'e', 's', 't', 'o'};
    const uint16_t sum = Checksum(echo);
    echo[2] = static_cast<uint8_t>(sum >> 8);
    echo[3] = static_cast<uint8_t>(sum);
    Ip4TransmitData data{peer, nullptr, 0, nullptr, sizeof(echo), 1, sizeof(echo), echo};
    volatile bool sent = false;
    Event done =
        Event::Create(EVT_NOTIFY_SIGNAL, TPL_CALLBACK, SetFlagNotify, const_cast<bool*>(&sent))
            .value_or(Event());
    Ip4Token token{done.get(), EFI_NOT_READY, &data};
    EFI_STATUS status = ip4->Transmit(ip4, &token);
    for (int waited = 0; !IsError(status) && !sent && waited < 2000; ++waited) {
      ip4->Poll(ip4);
      Boot().Stall(1000);
    }
    tests::Say(u"pppoe ping %d %r %r", sequence, status, sent ? token.status : EFI_TIMEOUT);
    Boot().Stall(300'000);
  }
  Boot().Stall(kSessionHoldMicroseconds);
  ip4->Configure(ip4, nullptr);
  binding->DestroyChild(binding, child);
}

void Connect() {
  KESTO_PPPOE_PROTOCOL& pppoe = utilities::net::PppoeProtocol();
  pppoe.ImageHandle = image_handle;
  size_t count = 0;
  EFI_HANDLE* handles = nullptr;
  const EFI_STATUS found = pppoe.DeviceHandle(&pppoe, &count, &handles);
  tests::Say(u"pppoe devices %r %d", found, count);
  if (IsError(found) || count == 0) return;
  const PoolPtr<EFI_HANDLE> owner(handles);

  PppoeConfigData config{};
  std::strcpy(config.Login_Name, kName);
  std::strcpy(config.Login_Password, kPassword);
  PPPOEService* instance = nullptr;
  tests::Say(u"pppoe init %r", pppoe.PPPOEInit(&pppoe, handles[0], &instance, &config));
  if (instance == nullptr) return;
  const EFI_STATUS discovered = pppoe.Discovery(&pppoe, instance);
  tests::Say(u"pppoe discovery %r", discovered);
  if (!IsError(discovered)) {
    EFI_IPv4_ADDRESS local{};
    EFI_IPv4_ADDRESS dns{};
    const EFI_STATUS session = pppoe.Session(&pppoe, instance, &local, &dns);
    tests::Say(u"pppoe session %r %d.%d.%d.%d dns %d.%d.%d.%d", session, local.Addr[0],
               local.Addr[1], local.Addr[2], local.Addr[3], dns.Addr[0], dns.Addr[1], dns.Addr[2],
               dns.Addr[3]);
    if (!IsError(session)) {
      const auto* published = Locate<KestoPppoeData>();
      tests::Say(u"pppoe published %d", published != nullptr ? published->active : 0);
      PingPeer(handles[0], local, dns);
    }
  }
  const EFI_STATUS stopped = pppoe.PPPOE_Stop(&pppoe, instance);
  const auto* published = Locate<KestoPppoeData>();
  tests::Say(u"pppoe stopped %r active %d", stopped, published != nullptr ? published->active : 0);
}

}  // namespace

EFI_STATUS ImageMain(EFI_HANDLE image) {
  image_handle = image;
  return tests::RunDuringPost<Connect>();
}
