#pragma once

#include "uefi/network.h"

struct EFI_DHCP4_SERVICE_BINDING_PROTOCOL : EFI_SERVICE_BINDING_PROTOCOL {
  static constexpr Guid kGuid{"9D9A39D8-BD42-4A73-A4D5-8EE94BE11380"};
};

enum class Dhcp4State : uint32_t {
  Stopped = 0,
  Init = 1,
  Selecting = 2,
  Requesting = 3,
  Bound = 4,
  Renewing = 5,
  Rebinding = 6,
  InitReboot = 7,
  Rebooting = 8,
};

// What the client reports to its callback as it goes.
enum class Dhcp4Event : uint32_t {
  SendDiscover = 1,
  RcvdOffer = 2,
  SelectOffer = 3,
  SendRequest = 4,
  RcvdAck = 5,
  RcvdNak = 6,
  SendDecline = 7,
  BoundCompleted = 8,
  EnterRenewing = 9,
  EnterRebinding = 10,
  AddressLost = 11,
  Fail = 12,
};

// One option of a DHCP packet: code, length and that many bytes.
struct [[gnu::packed]] EFI_DHCP4_PACKET_OPTION {
  uint8_t OpCode;
  uint8_t Length;
  uint8_t Data[1];
};
static_assert(sizeof(EFI_DHCP4_PACKET_OPTION) == 3);

// Packets are left opaque: the driver only starts the client and reads its result.
struct EFI_DHCP4_PACKET;
struct EFI_DHCP4_TRANSMIT_RECEIVE_TOKEN;
struct EFI_DHCP4_PROTOCOL;

using EFI_DHCP4_CALLBACK = EFI_STATUS(EFIAPI*)(EFI_DHCP4_PROTOCOL* self, void* context,
                                               Dhcp4State state, Dhcp4Event event,
                                               EFI_DHCP4_PACKET* packet,
                                               EFI_DHCP4_PACKET** new_packet);

struct EFI_DHCP4_CONFIG_DATA {
  uint32_t DiscoverTryCount;
  uint32_t* DiscoverTimeout;
  uint32_t RequestTryCount;
  uint32_t* RequestTimeout;
  EFI_IPv4_ADDRESS ClientAddress;
  EFI_DHCP4_CALLBACK Dhcp4Callback;
  void* CallbackContext;
  uint32_t OptionCount;
  EFI_DHCP4_PACKET_OPTION** OptionList;
};
static_assert(sizeof(EFI_DHCP4_CONFIG_DATA) == 72);

struct EFI_DHCP4_MODE_DATA {
  Dhcp4State State;
  EFI_DHCP4_CONFIG_DATA ConfigData;
  EFI_IPv4_ADDRESS ClientAddress;
  EFI_MAC_ADDRESS ClientMacAddress;
  EFI_IPv4_ADDRESS ServerAddress;
  EFI_IPv4_ADDRESS RouterAddress;
  EFI_IPv4_ADDRESS SubnetMask;
  uint32_t LeaseTime;
  EFI_DHCP4_PACKET* ReplyPacket;
};
static_assert(sizeof(EFI_DHCP4_MODE_DATA) == 144);

// A DHCPv4 client on one interface.
struct EFI_DHCP4_PROTOCOL {
  static constexpr Guid kGuid{"8A219718-4EF5-4761-91C8-C0F04BDA9E56"};
  using Self = EFI_DHCP4_PROTOCOL;

  EFI_STATUS(EFIAPI* GetModeData)(Self* self, EFI_DHCP4_MODE_DATA* mode);
  EFI_STATUS(EFIAPI* Configure)(Self* self, EFI_DHCP4_CONFIG_DATA* config);
  // With an event it returns at once and signals the event when the client is bound or gave up.
  EFI_STATUS(EFIAPI* Start)(Self* self, EFI_EVENT done);
  EFI_STATUS(EFIAPI* RenewRebind)(Self* self, bool rebind, EFI_EVENT done);
  EFI_STATUS(EFIAPI* Release)(Self* self);
  EFI_STATUS(EFIAPI* Stop)(Self* self);
  EFI_STATUS(EFIAPI* Build)
  (Self* self, EFI_DHCP4_PACKET* seed, uint32_t delete_count, uint8_t* delete_list,
   uint32_t append_count, EFI_DHCP4_PACKET_OPTION** append_list, EFI_DHCP4_PACKET** new_packet);
  EFI_STATUS(EFIAPI* TransmitReceive)(Self* self, EFI_DHCP4_TRANSMIT_RECEIVE_TOKEN* token);
  EFI_STATUS(EFIAPI* Parse)
  (Self* self, EFI_DHCP4_PACKET* packet, uint32_t* count, EFI_DHCP4_PACKET_OPTION** options);
};
