#include "utilities/net/cable_protocol.h"

#include "base/resident.h"
#include "uefi/dhcp4.h"
#include "utilities/net/dhcp_result.h"
#include "utilities/net/net_io.h"

namespace utilities::net {
namespace {

using Dhcp4Child = ServiceChild<EFI_DHCP4_SERVICE_BINDING_PROTOCOL, EFI_DHCP4_PROTOCOL>;

// A lease that has not come after the clock's second has changed this often is given up.
constexpr int kSecondChangesAllowed = 10;
constexpr uint64_t kCheckInterval = 500'000;  // Microseconds.
// Ends the wait should the clock stand still.
constexpr uint64_t kLeaseBackstop = Seconds(15);

// Asks for the subnet mask, the router and the DNS servers.
constexpr uint8_t kParameterRequest[] = {55, 3, 1, 3, 6};

// Goes on at every step, and so takes the first offer as it comes. Without a callback the client
// collects offers until its Discover is due again, and one that comes just after that is held for
// the whole next round, longer than the lease is waited for.
EFI_STATUS EFIAPI TakeFirstOffer(EFI_DHCP4_PROTOCOL* /*self*/, void* /*context*/,
                                 Dhcp4State /*state*/, Dhcp4Event /*event*/,
                                 EFI_DHCP4_PACKET* /*packet*/, EFI_DHCP4_PACKET** /*new_packet*/) {
  return EFI_SUCCESS;
}

uint8_t ClockSecond() {
  EFI_TIME time{};
  Runtime().GetTime(&time, nullptr);
  return time.Second;
}

// Starts the client and waits for it to finish, whether bound or not.
EFI_STATUS AwaitLease(EFI_DHCP4_PROTOCOL& dhcp) {
  auto done = Completion::Create();
  if (!done) {
    Trace(u"Cable_Init create event fail -%r!\n", done.status());
    return done.status();
  }
  const auto backstop = Event::Timer(TimerRelative, kLeaseBackstop);
  if (!backstop) return backstop.status();
  if (const EFI_STATUS status = dhcp.Start(&dhcp, (*done)->event()); IsError(status)) {
    Trace(u"Cable_Init start fail -%r!\n", status);
    return status;
  }
  uint8_t last_second = ClockSecond();
  int changes = 0;
  while (!(*done)->done()) {
    const uint8_t second = ClockSecond();
    if (second != last_second) {
      last_second = second;
      ++changes;
    }
    if (changes > kSecondChangesAllowed || backstop->Check()) {
      dhcp.Stop(&dhcp);
      Trace(u"Cable_Init timeout fail -%r!\n", EFI_TIMEOUT);
      return EFI_TIMEOUT;
    }
    // The user may give the wait up meanwhile.
    if (const EFI_STATUS status = WatchedStall(kCheckInterval); IsError(status)) {
      dhcp.Stop(&dhcp);
      return status;
    }
  }
  return EFI_SUCCESS;
}

EFI_STATUS CableInit(KESTO_CABLE_PROTOCOL* self, EFI_HANDLE device, EFI_IP4_IPCONFIG_DATA* result) {
  if (self == nullptr || device == nullptr || result == nullptr) {
    Trace(u"Cable_Init invalid parameters!\n", EFI_INVALID_PARAMETER);
    return EFI_INVALID_PARAMETER;
  }
  // The child goes on every path, bound or not: closing it stops the client.
  auto child = Dhcp4Child::Create(device, self->ImageHandle);
  if (!child) {
    Trace(u"Cable_Init create service child fail -%r!\n", child.status());
    return child.status();
  }
  EFI_DHCP4_PROTOCOL& dhcp = *(*child)->get();
  EFI_DHCP4_MODE_DATA mode{};
  TRY(dhcp.GetModeData(&dhcp, &mode));
  if (mode.State == Dhcp4State::Bound) {
    Trace(u"Cable_Init DHCP already complete!\n");
  } else {
    EFI_DHCP4_CONFIG_DATA config = mode.ConfigData;
    auto* request =
        reinterpret_cast<EFI_DHCP4_PACKET_OPTION*>(const_cast<uint8_t*>(kParameterRequest));
    config.Dhcp4Callback = TakeFirstOffer;
    config.CallbackContext = nullptr;
    config.OptionCount = 1;
    config.OptionList = &request;
    if (const EFI_STATUS status = dhcp.Configure(&dhcp, &config); IsError(status)) {
      Trace(u"Cable_Init DHCP configurature fail -%r!\n", status);
      return status;
    }
    TRY(AwaitLease(dhcp));
    TRY(dhcp.GetModeData(&dhcp, &mode));
  }
  // A client that finished without a lease has nothing to hand on.
  const Ipv4Settings settings = TRY(BoundSettings(mode));
  TRY(FillIpConfig(settings, *result));
  Trace(u"Cable_Init start success:\n");
  for (const EFI_IPv4_ADDRESS& a : {settings.station, settings.subnet_mask, settings.gateway}) {
    Trace(u"    %d.%d.%d.%d\n", a.Addr[0], a.Addr[1], a.Addr[2], a.Addr[3]);
  }
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI DeviceHandle(KESTO_CABLE_PROTOCOL* /*self*/, size_t* count,
                               EFI_HANDLE** handles) {
  const EFI_STATUS status =
      LocateDeviceHandles(EFI_DHCP4_SERVICE_BINDING_PROTOCOL::kGuid, count, handles);
  if (IsError(status)) Trace(u"Locate Handle Buffer support Ip4 Config2 = %r\n", status);
  return status;
}

EFI_STATUS EFIAPI Start(KESTO_CABLE_PROTOCOL* self, EFI_HANDLE device,
                        EFI_IP4_IPCONFIG_DATA* result) {
  return CableInit(self, device, result);
}

EFI_STATUS EFIAPI Stop(KESTO_CABLE_PROTOCOL* /*self*/) { return EFI_SUCCESS; }

}  // namespace

KESTO_CABLE_PROTOCOL& CableProtocol() {
  auto& protocol = Resident<KESTO_CABLE_PROTOCOL>();
  protocol.DeviceHandle = DeviceHandle;
  protocol.Start = Start;
  protocol.Stop = Stop;
  return protocol;
}

}  // namespace utilities::net
