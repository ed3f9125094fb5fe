#pragma once

#include "uefi/network.h"

inline constexpr size_t kMaxMulticastFilters = 16;

struct EFI_SIMPLE_NETWORK_MODE {
  uint32_t State;
  uint32_t HwAddressSize;
  uint32_t MediaHeaderSize;
  uint32_t MaxPacketSize;
  uint32_t NvRamSize;
  uint32_t NvRamAccessSize;
  uint32_t ReceiveFilterMask;
  uint32_t ReceiveFilterSetting;
  uint32_t MaxMCastFilterCount;
  uint32_t MCastFilterCount;
  EFI_MAC_ADDRESS MCastFilter[kMaxMulticastFilters];
  EFI_MAC_ADDRESS CurrentAddress;
  EFI_MAC_ADDRESS BroadcastAddress;
  EFI_MAC_ADDRESS PermanentAddress;
  uint8_t IfType;
  bool MacAddressChangeable;
  bool MultipleTxSupported;
  bool MediaPresentSupported;
  bool MediaPresent;
};
static_assert(sizeof(EFI_SIMPLE_NETWORK_MODE) == 656);

inline constexpr uint32_t EfiSimpleNetworkStopped = 0;
inline constexpr uint32_t EfiSimpleNetworkStarted = 1;
inline constexpr uint32_t EfiSimpleNetworkInitialized = 2;

inline constexpr uint32_t EFI_SIMPLE_NETWORK_RECEIVE_UNICAST = 0x01;
inline constexpr uint32_t EFI_SIMPLE_NETWORK_RECEIVE_MULTICAST = 0x02;
inline constexpr uint32_t EFI_SIMPLE_NETWORK_RECEIVE_BROADCAST = 0x04;
inline constexpr uint32_t EFI_SIMPLE_NETWORK_RECEIVE_PROMISCUOUS = 0x08;
inline constexpr uint32_t EFI_SIMPLE_NETWORK_RECEIVE_PROMISCUOUS_MULTICAST = 0x10;

// The network card itself: whole frames in and out, with no sharing between users.
struct EFI_SIMPLE_NETWORK_PROTOCOL {
  static constexpr Guid kGuid{"A19832B9-AC25-11D3-9A2D-0090273FC14D"};
  using Self = EFI_SIMPLE_NETWORK_PROTOCOL;

  uint64_t Revision;
  EFI_STATUS(EFIAPI* Start)(Self* self);
  EFI_STATUS(EFIAPI* Stop)(Self* self);
  EFI_STATUS(EFIAPI* Initialize)
  (Self* self, size_t extra_rx_buffer_size, size_t extra_tx_buffer_size);
  EFI_STATUS(EFIAPI* Reset)(Self* self, bool extended_verification);
  EFI_STATUS(EFIAPI* Shutdown)(Self* self);
  EFI_STATUS(EFIAPI* ReceiveFilters)
  (Self* self, uint32_t enable, uint32_t disable, bool reset_mcast_filter,
   size_t mcast_filter_count, EFI_MAC_ADDRESS* mcast_filter);
  EFI_STATUS(EFIAPI* StationAddress)(Self* self, bool reset, EFI_MAC_ADDRESS* new_address);
  EFI_STATUS(EFIAPI* Statistics)
  (Self* self, bool reset, size_t* statistics_size, void* statistics_table);
  EFI_STATUS(EFIAPI* MCastIpToMac)(Self* self, bool ipv6, EFI_IP_ADDRESS* ip, EFI_MAC_ADDRESS* mac);
  EFI_STATUS(EFIAPI* NvData)
  (Self* self, bool read_write, size_t offset, size_t buffer_size, void* buffer);
  EFI_STATUS(EFIAPI* GetStatus)(Self* self, uint32_t* interrupt_status, void** tx_buffer);
  // With header_size non-zero the card writes the media header from the three last arguments.
  EFI_STATUS(EFIAPI* Transmit)
  (Self* self, size_t header_size, size_t buffer_size, void* buffer, EFI_MAC_ADDRESS* source,
   EFI_MAC_ADDRESS* destination, uint16_t* protocol);
  EFI_STATUS(EFIAPI* Receive)
  (Self* self, size_t* header_size, size_t* buffer_size, void* buffer, EFI_MAC_ADDRESS* source,
   EFI_MAC_ADDRESS* destination, uint16_t* protocol);
  EFI_EVENT WaitForPacket;
  EFI_SIMPLE_NETWORK_MODE* Mode;
};
