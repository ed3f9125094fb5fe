#pragma once

#include "uefi/ip4.h"

struct EFI_UDP4_SERVICE_BINDING_PROTOCOL : EFI_SERVICE_BINDING_PROTOCOL {
  static constexpr Guid kGuid{"83F01464-99BD-45E5-B383-AF6305D8E9E6"};
};

struct EFI_UDP4_CONFIG_DATA {
  bool AcceptBroadcast;
  bool AcceptPromiscuous;
  bool AcceptAnyPort;
  bool AllowDuplicatePort;
  uint8_t TypeOfService;
  uint8_t TimeToLive;
  bool DoNotFragment;
  uint32_t ReceiveTimeout;
  uint32_t TransmitTimeout;
  bool UseDefaultAddress;
  EFI_IPv4_ADDRESS StationAddress;
  EFI_IPv4_ADDRESS SubnetMask;
  // 0 lets the driver choose a free port.
  uint16_t StationPort;
  EFI_IPv4_ADDRESS RemoteAddress;
  uint16_t RemotePort;
};
static_assert(sizeof(EFI_UDP4_CONFIG_DATA) == 36);

struct EFI_UDP4_SESSION_DATA {
  EFI_IPv4_ADDRESS SourceAddress;
  uint16_t SourcePort;
  EFI_IPv4_ADDRESS DestinationAddress;
  uint16_t DestinationPort;
};
static_assert(sizeof(EFI_UDP4_SESSION_DATA) == 12);

struct EFI_UDP4_FRAGMENT_DATA {
  uint32_t FragmentLength;
  void* FragmentBuffer;
};
static_assert(sizeof(EFI_UDP4_FRAGMENT_DATA) == 16);

// Lent by the driver with a completed receive; signal RecycleSignal to give it back.
struct EFI_UDP4_RECEIVE_DATA {
  EFI_TIME TimeStamp;
  EFI_EVENT RecycleSignal;
  EFI_UDP4_SESSION_DATA UdpSession;
  uint32_t DataLength;
  uint32_t FragmentCount;
  EFI_UDP4_FRAGMENT_DATA FragmentTable[1];
};
static_assert(sizeof(EFI_UDP4_RECEIVE_DATA) == 64);

struct EFI_UDP4_TRANSMIT_DATA {
  // Null sends to the configured remote end.
  EFI_UDP4_SESSION_DATA* UdpSessionData;
  EFI_IPv4_ADDRESS* GatewayAddress;
  uint32_t DataLength;
  uint32_t FragmentCount;
  EFI_UDP4_FRAGMENT_DATA FragmentTable[1];
};
static_assert(sizeof(EFI_UDP4_TRANSMIT_DATA) == 40);

struct EFI_UDP4_COMPLETION_TOKEN {
  // Signalled once Status is final.
  EFI_EVENT Event;
  EFI_STATUS Status;
  union {
    EFI_UDP4_RECEIVE_DATA* RxData;
    EFI_UDP4_TRANSMIT_DATA* TxData;
  } Packet;
};
static_assert(sizeof(EFI_UDP4_COMPLETION_TOKEN) == 24);

struct EFI_UDP4_PROTOCOL {
  static constexpr Guid kGuid{"3AD9DF29-4501-478D-B1F8-7F7FE70E50F3"};
  using Self = EFI_UDP4_PROTOCOL;

  EFI_STATUS(EFIAPI* GetModeData)
  (Self* self, EFI_UDP4_CONFIG_DATA* config, EFI_IP4_MODE_DATA* ip4_mode,
   EFI_MANAGED_NETWORK_CONFIG_DATA* mnp_config, EFI_SIMPLE_NETWORK_MODE* snp_mode);
  // Null resets the child.
  EFI_STATUS(EFIAPI* Configure)(Self* self, EFI_UDP4_CONFIG_DATA* config);
  EFI_STATUS(EFIAPI* Groups)(Self* self, bool join, EFI_IPv4_ADDRESS* group);
  EFI_STATUS(EFIAPI* Routes)
  (Self* self, bool delete_route, EFI_IPv4_ADDRESS* subnet, EFI_IPv4_ADDRESS* mask,
   EFI_IPv4_ADDRESS* gateway);
  EFI_STATUS(EFIAPI* Transmit)(Self* self, EFI_UDP4_COMPLETION_TOKEN* token);
  EFI_STATUS(EFIAPI* Receive)(Self* self, EFI_UDP4_COMPLETION_TOKEN* token);
  // Null cancels every pending token.
  EFI_STATUS(EFIAPI* Cancel)(Self* self, EFI_UDP4_COMPLETION_TOKEN* token);
  EFI_STATUS(EFIAPI* Poll)(Self* self);
};
