#include "utilities/net/dhcp_result.h"

#include "base/owners.h"

namespace utilities::net {

Result<Ipv4Settings> BoundSettings(const EFI_DHCP4_MODE_DATA& mode) {
  if (mode.State != Dhcp4State::Bound) return Error(EFI_NO_RESPONSE);
  return Ipv4Settings{
      .station = mode.ClientAddress, .subnet_mask = mode.SubnetMask, .gateway = mode.RouterAddress};
}

EFI_STATUS FillIpConfig(const Ipv4Settings& settings, EFI_IP4_IPCONFIG_DATA& config) {
  PoolBuffer route = TRY(PoolBuffer::Allocate(sizeof(EFI_IP4_ROUTE_TABLE)));
  auto* entry = reinterpret_cast<EFI_IP4_ROUTE_TABLE*>(route.data());
  entry->GatewayAddress = settings.gateway;
  config = {.StationAddress = settings.station,
            .SubnetMask = settings.subnet_mask,
            .RouteTableSize = 1,
            .RouteTable = reinterpret_cast<EFI_IP4_ROUTE_TABLE*>(route.Release())};
  return EFI_SUCCESS;
}

}  // namespace utilities::net
