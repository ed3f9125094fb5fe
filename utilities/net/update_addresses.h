#pragma once

#include "base/resident.h"
#include "uefi/network.h"

namespace utilities::net {

// The addresses that the update hands its DNS client and that the client hands back: the update
// sets the first two before DNSInit, the client writes the server's address, which the HTTP
// client then connects to.
struct UpdateAddresses {
  EFI_IPv4_ADDRESS dns_server{};
  EFI_IPv4_ADDRESS dns_station{};
  EFI_IPv4_ADDRESS resolved_server{};
};

inline UpdateAddresses& Addresses() { return Resident<UpdateAddresses>(); }

}  // namespace utilities::net
