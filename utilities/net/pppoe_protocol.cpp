#include "utilities/net/pppoe_protocol.h"

#include "base/resident.h"

// Not yet built: every operation refuses, so the update reports that PPPoE cannot connect.
namespace utilities::net {
namespace {

EFI_STATUS EFIAPI NoDevices(KESTO_PPPOE_PROTOCOL*, size_t* count, EFI_HANDLE** handles) {
  if (count != nullptr) *count = 0;
  if (handles != nullptr) *handles = nullptr;
  return EFI_UNSUPPORTED;
}
EFI_STATUS EFIAPI NoInit(KESTO_PPPOE_PROTOCOL*, EFI_HANDLE, PPPOEService**, PppoeConfigData*) {
  return EFI_UNSUPPORTED;
}
EFI_STATUS EFIAPI NoDiscovery(KESTO_PPPOE_PROTOCOL*, PPPOEService*) { return EFI_UNSUPPORTED; }
EFI_STATUS EFIAPI NoSession(KESTO_PPPOE_PROTOCOL*, PPPOEService*, EFI_IPv4_ADDRESS*,
                            EFI_IPv4_ADDRESS*) {
  return EFI_UNSUPPORTED;
}

}  // namespace

KESTO_PPPOE_PROTOCOL& PppoeProtocol() {
  KESTO_PPPOE_PROTOCOL& protocol = Resident<KESTO_PPPOE_PROTOCOL>();
  protocol.DeviceHandle = NoDevices;
  protocol.PPPOEInit = NoInit;
  protocol.Discovery = NoDiscovery;
  protocol.Session = NoSession;
  protocol.PPPOE_Stop = NoDiscovery;
  return protocol;
}

}  // namespace utilities::net
