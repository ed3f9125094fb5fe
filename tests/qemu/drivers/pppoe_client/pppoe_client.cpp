// Runs the PPPoE client on the machine's first card during POST, as the online update does, and
// logs each step; the session stays up for a while for the peer to use, then ends.

#include <cstring>

#include "platform/runtime/image_entry.h"
#include "protocols/online_update.h"
#include "tests/support/post_task.h"
#include "utilities/net/pppoe_config.h"
#include "utilities/net/pppoe_protocol.h"

namespace {

// The test peer's account.
constexpr char kName[] = "kesto";
constexpr char kPassword[] = "pppoe-test-pw";
constexpr size_t kSessionHoldMicroseconds = 20'000'000;

EFI_HANDLE image_handle = nullptr;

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
      Boot().Stall(kSessionHoldMicroseconds);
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
