#pragma once

#include "uefi/network.h"
#include "uefi/simple_network.h"

struct EFI_MANAGED_NETWORK_SERVICE_BINDING_PROTOCOL : EFI_SERVICE_BINDING_PROTOCOL {
  static constexpr Guid kGuid{"F36FF770-A7E1-42CF-9ED2-56F0F271F44C"};
};

struct EFI_MANAGED_NETWORK_CONFIG_DATA {
  uint32_t ReceivedQueueTimeoutValue;
  uint32_t TransmitQueueTimeoutValue;
  // The ethertype that this child receives; 0 receives every type.
  uint16_t ProtocolTypeFilter;
  bool EnableUnicastReceive;
  bool EnableMulticastReceive;
  bool EnableBroadcastReceive;
  bool EnablePromiscuousReceive;
  bool FlushQueuesOnReset;
  bool EnableReceiveTimestamps;
  bool DisableBackgroundPolling;
};
static_assert(sizeof(EFI_MANAGED_NETWORK_CONFIG_DATA) == 20);

struct EFI_MANAGED_NETWORK_RECEIVE_DATA {
  EFI_TIME Timestamp;
  // Signalled by the receiver once it is done with the packet, which MNP then reuses.
  EFI_EVENT RecycleEvent;
  uint32_t PacketLength;
  uint32_t HeaderLength;
  uint32_t AddressLength;
  uint32_t DataLength;
  bool BroadcastFlag;
  bool MulticastFlag;
  bool PromiscuousFlag;
  uint16_t ProtocolType;
  void* DestinationAddress;
  void* SourceAddress;
  void* MediaHeader;
  void* PacketData;
};
static_assert(sizeof(EFI_MANAGED_NETWORK_RECEIVE_DATA) == 80);

struct EFI_MANAGED_NETWORK_FRAGMENT_DATA {
  uint32_t FragmentLength;
  void* FragmentBuffer;
};
static_assert(sizeof(EFI_MANAGED_NETWORK_FRAGMENT_DATA) == 16);

// With HeaderLength 0, MNP builds the media header from the addresses and the type; otherwise
// the first fragment begins with it.
struct EFI_MANAGED_NETWORK_TRANSMIT_DATA {
  EFI_MAC_ADDRESS* DestinationAddress;
  EFI_MAC_ADDRESS* SourceAddress;
  uint16_t ProtocolType;
  uint32_t DataLength;
  uint16_t HeaderLength;
  uint16_t FragmentCount;
  EFI_MANAGED_NETWORK_FRAGMENT_DATA FragmentTable[1];
};
static_assert(sizeof(EFI_MANAGED_NETWORK_TRANSMIT_DATA) == 48);

struct EFI_MANAGED_NETWORK_COMPLETION_TOKEN {
  // Signalled, at the TPL that the caller created it with, once Status is final.
  EFI_EVENT Event;
  EFI_STATUS Status;
  union {
    EFI_MANAGED_NETWORK_RECEIVE_DATA* RxData;
    EFI_MANAGED_NETWORK_TRANSMIT_DATA* TxData;
  } Packet;
};
static_assert(sizeof(EFI_MANAGED_NETWORK_COMPLETION_TOKEN) == 24);

// Shares one network card between several users, each a child with its own ethertype filter.
struct EFI_MANAGED_NETWORK_PROTOCOL {
  static constexpr Guid kGuid{"7AB33A91-ACE5-4326-B572-E7EE33D39F16"};
  using Self = EFI_MANAGED_NETWORK_PROTOCOL;

  EFI_STATUS(EFIAPI* GetModeData)
  (Self* self, EFI_MANAGED_NETWORK_CONFIG_DATA* config, EFI_SIMPLE_NETWORK_MODE* snp_mode);
  // Null stops the child and cancels its tokens.
  EFI_STATUS(EFIAPI* Configure)(Self* self, EFI_MANAGED_NETWORK_CONFIG_DATA* config);
  EFI_STATUS(EFIAPI* McastIpToMac)(Self* self, bool ipv6, EFI_IP_ADDRESS* ip, EFI_MAC_ADDRESS* mac);
  EFI_STATUS(EFIAPI* Groups)(Self* self, bool join, EFI_MAC_ADDRESS* mac);
  EFI_STATUS(EFIAPI* Transmit)(Self* self, EFI_MANAGED_NETWORK_COMPLETION_TOKEN* token);
  EFI_STATUS(EFIAPI* Receive)(Self* self, EFI_MANAGED_NETWORK_COMPLETION_TOKEN* token);
  // Null cancels every token of the child.
  EFI_STATUS(EFIAPI* Cancel)(Self* self, EFI_MANAGED_NETWORK_COMPLETION_TOKEN* token);
  EFI_STATUS(EFIAPI* Poll)(Self* self);
};
