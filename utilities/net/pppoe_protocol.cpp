#include "utilities/net/pppoe_protocol.h"

#include "base/resident.h"
#include "platform/firmware/signals.h"
#include "uefi/managed_network.h"
#include "utilities/net/net_io.h"
#include "utilities/net/pppoe_service.h"

namespace utilities::net {
namespace {

using platform::DebugLevel;
using platform::DebugPrint;

EFI_STATUS EFIAPI LocateDevices(KESTO_PPPOE_PROTOCOL* /*self*/, size_t* count,
                                EFI_HANDLE** handles) {
  const EFI_STATUS status =
      LocateDeviceHandles(EFI_MANAGED_NETWORK_SERVICE_BINDING_PROTOCOL::kGuid, count, handles);
  if (IsError(status)) DebugPrint(DebugLevel::Error, u"Error: Locate Handle Buffer = %r\n", status);
  return status;
}

EFI_STATUS EFIAPI Start(KESTO_PPPOE_PROTOCOL* self, EFI_HANDLE device, PPPOEService** instance,
                        PppoeConfigData* config) {
  if (device == nullptr) return EFI_ABORTED;
  if (self == nullptr || instance == nullptr || config == nullptr) return EFI_INVALID_PARAMETER;
  auto service = StartPppoe(self->ImageHandle, device, *config);
  if (!service) return service.status();
  *instance = *service;
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI Discover(KESTO_PPPOE_PROTOCOL* /*self*/, PPPOEService* instance) {
  if (!IsPppoeClient(instance)) return EFI_INVALID_PARAMETER;
  return instance->Discovery();
}

EFI_STATUS EFIAPI RunSession(KESTO_PPPOE_PROTOCOL* /*self*/, PPPOEService* instance,
                             EFI_IPv4_ADDRESS* local_address, EFI_IPv4_ADDRESS* dns_server) {
  if (!IsPppoeClient(instance)) return EFI_INVALID_PARAMETER;
  return instance->Session(local_address, dns_server);
}

EFI_STATUS EFIAPI Stop(KESTO_PPPOE_PROTOCOL* /*self*/, PPPOEService* instance) {
  if (!IsPppoeClient(instance)) return EFI_INVALID_PARAMETER;
  return instance->Stop();
}

}  // namespace

KESTO_PPPOE_PROTOCOL& PppoeProtocol() {
  KESTO_PPPOE_PROTOCOL& protocol = Resident<KESTO_PPPOE_PROTOCOL>();
  protocol.DeviceHandle = LocateDevices;
  protocol.PPPOEInit = Start;
  protocol.Discovery = Discover;
  protocol.Session = RunSession;
  protocol.PPPOE_Stop = Stop;
  return protocol;
}

}  // namespace utilities::net
