#pragma once

#include "uefi/managed_network.h"
#include "uefi/network.h"
#include "uefi/simple_network.h"

// How an IPv4 child sends and receives. UDP and TCP report their IPv4 layer's state with it.
struct EFI_IP4_CONFIG_DATA {
  uint8_t DefaultProtocol;
  bool AcceptAnyProtocol;
  bool AcceptIcmpErrors;
  bool AcceptBroadcast;
  bool AcceptPromiscuous;
  bool UseDefaultAddress;
  EFI_IPv4_ADDRESS StationAddress;
  EFI_IPv4_ADDRESS SubnetMask;
  uint8_t TypeOfService;
  uint8_t TimeToLive;
  bool DoNotFragment;
  bool RawData;
  uint32_t ReceiveTimeout;
  uint32_t TransmitTimeout;
};
static_assert(sizeof(EFI_IP4_CONFIG_DATA) == 28);

struct EFI_IP4_ICMP_TYPE {
  uint8_t Type;
  uint8_t Code;
};

struct EFI_IP4_MODE_DATA {
  bool IsStarted;
  uint32_t MaxPacketSize;
  EFI_IP4_CONFIG_DATA ConfigData;
  bool IsConfigured;
  uint32_t GroupCount;
  EFI_IPv4_ADDRESS* GroupTable;
  uint32_t RouteCount;
  EFI_IP4_ROUTE_TABLE* RouteTable;
  uint32_t IcmpTypeCount;
  EFI_IP4_ICMP_TYPE* IcmpTypeList;
};
static_assert(sizeof(EFI_IP4_MODE_DATA) == 88);

struct EFI_IP4_SERVICE_BINDING_PROTOCOL : EFI_SERVICE_BINDING_PROTOCOL {
  static constexpr Guid kGuid{"C51711E7-B4BF-404A-BFB8-0A048EF1FFE4"};
};

// Its tokens are left opaque: the driver reaches IPv4 only through UDP and TCP.
struct EFI_IP4_COMPLETION_TOKEN;

// Datagrams of one IPv4 protocol number on one interface.
struct EFI_IP4_PROTOCOL {
  static constexpr Guid kGuid{"41D94CD2-35B6-455A-8258-D4E51334AADD"};
  using Self = EFI_IP4_PROTOCOL;

  EFI_STATUS(EFIAPI* GetModeData)
  (Self* self, EFI_IP4_MODE_DATA* mode, EFI_MANAGED_NETWORK_CONFIG_DATA* mnp_config,
   EFI_SIMPLE_NETWORK_MODE* snp_mode);
  EFI_STATUS(EFIAPI* Configure)(Self* self, EFI_IP4_CONFIG_DATA* config);
  EFI_STATUS(EFIAPI* Groups)(Self* self, bool join, EFI_IPv4_ADDRESS* group);
  EFI_STATUS(EFIAPI* Routes)
  (Self* self, bool delete_route, EFI_IPv4_ADDRESS* subnet, EFI_IPv4_ADDRESS* mask,
   EFI_IPv4_ADDRESS* gateway);
  EFI_STATUS(EFIAPI* Transmit)(Self* self, EFI_IP4_COMPLETION_TOKEN* token);
  EFI_STATUS(EFIAPI* Receive)(Self* self, EFI_IP4_COMPLETION_TOKEN* token);
  EFI_STATUS(EFIAPI* Cancel)(Self* self, EFI_IP4_COMPLETION_TOKEN* token);
  EFI_STATUS(EFIAPI* Poll)(Self* self);
};
