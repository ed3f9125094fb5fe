#pragma once

#include "uefi/types.h"

// The address types that every network layer shares. Addresses are in network byte order.
struct EFI_IPv4_ADDRESS {
  bool operator==(const EFI_IPv4_ADDRESS&) const = default;

  uint8_t Addr[4];
};
static_assert(sizeof(EFI_IPv4_ADDRESS) == 4);

struct EFI_IPv6_ADDRESS {
  uint8_t Addr[16];
};
static_assert(sizeof(EFI_IPv6_ADDRESS) == 16);

union EFI_IP_ADDRESS {
  uint32_t Addr[4];
  EFI_IPv4_ADDRESS v4;
  EFI_IPv6_ADDRESS v6;
};
static_assert(sizeof(EFI_IP_ADDRESS) == 16);

// Hardware addresses are padded to 32 bytes; an Ethernet address uses the first six.
struct EFI_MAC_ADDRESS {
  uint8_t Addr[32];
};
static_assert(sizeof(EFI_MAC_ADDRESS) == 32);

struct EFI_IP4_ROUTE_TABLE {
  EFI_IPv4_ADDRESS SubnetAddress;
  EFI_IPv4_ADDRESS SubnetMask;
  EFI_IPv4_ADDRESS GatewayAddress;
};
static_assert(sizeof(EFI_IP4_ROUTE_TABLE) == 12);

// Makes and destroys the children of a network service on one device. Each layer has its own
// binding, which differs only in its GUID.
struct EFI_SERVICE_BINDING_PROTOCOL {
  using Self = EFI_SERVICE_BINDING_PROTOCOL;

  // A null *child_handle asks for a new handle; otherwise the child protocol goes onto that one.
  EFI_STATUS(EFIAPI* CreateChild)(Self* self, EFI_HANDLE* child_handle);
  EFI_STATUS(EFIAPI* DestroyChild)(Self* self, EFI_HANDLE child_handle);
};
static_assert(sizeof(EFI_SERVICE_BINDING_PROTOCOL) == 16);
