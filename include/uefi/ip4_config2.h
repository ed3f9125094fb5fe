#pragma once

#include "uefi/network.h"

// The IPv4 configuration protocol of current firmware: one per interface, for its policy,
// addresses, gateways and DNS servers.
enum class Ip4Config2DataType : uint32_t {
  InterfaceInfo = 0,
  ClientId = 1,
  Policy = 2,
  ManualAddress = 3,
  Gateway = 4,
  DnsServer = 5,
};

enum class Ip4Config2Policy : uint32_t { Static = 0, Dhcp = 1 };

struct EFI_IP4_CONFIG2_MANUAL_ADDRESS {
  EFI_IPv4_ADDRESS Address;
  EFI_IPv4_ADDRESS SubnetMask;
};
static_assert(sizeof(EFI_IP4_CONFIG2_MANUAL_ADDRESS) == 8);

struct EFI_IP4_CONFIG2_PROTOCOL {
  static constexpr Guid kGuid{"5B446ED1-E30B-4FAA-871A-3654ECA36080"};
  using Self = EFI_IP4_CONFIG2_PROTOCOL;

  EFI_STATUS(EFIAPI* SetData)
  (Self* self, Ip4Config2DataType type, size_t size, void* data);
  EFI_STATUS(EFIAPI* GetData)
  (Self* self, Ip4Config2DataType type, size_t* size, void* data);
  EFI_STATUS(EFIAPI* RegisterDataNotify)(Self* self, Ip4Config2DataType type, EFI_EVENT event);
  EFI_STATUS(EFIAPI* UnregisterDataNotify)(Self* self, Ip4Config2DataType type, EFI_EVENT event);
};
