#pragma once

#include "uefi/ip4_config.h"
#include "uefi/network.h"

// The online update's own network clients. They are installed together on one handle only for an
// Internet update, and only the update calls them, always through these interfaces. The records
// behind the instance pointers belong to the clients (utilities/net/).
struct PPPOEService;
struct PppoeConfigData;
struct DnsInstanceData;
struct HttpInstanceData;

// Brings an interface up by DHCP.
struct KESTO_CABLE_PROTOCOL {
  static constexpr Guid kGuid{"AD5308BB-8507-4A42-A917-45370EDBCFFB"};
  using Self = KESTO_CABLE_PROTOCOL;

  EFI_HANDLE ImageHandle;
  // The handles with a DHCPv4 service binding; the caller frees the array.
  EFI_STATUS(EFIAPI* DeviceHandle)(Self* self, size_t* count, EFI_HANDLE** handles);
  // Fills `result` only once the address is bound; the caller owns its route table.
  EFI_STATUS(EFIAPI* Start)(Self* self, EFI_HANDLE device, EFI_IP4_IPCONFIG_DATA* result);
  EFI_STATUS(EFIAPI* Stop)(Self* self);
};

// A PPPoE session, with PPP over it.
struct KESTO_PPPOE_PROTOCOL {
  static constexpr Guid kGuid{"22F737C9-F55B-4DAF-AC4E-D75EB60FE65A"};
  using Self = KESTO_PPPOE_PROTOCOL;

  EFI_HANDLE ImageHandle;
  EFI_HANDLE Handle;  // Where the update's protocols are installed.
  // The handles with a managed network service binding; the caller frees the array.
  EFI_STATUS(EFIAPI* DeviceHandle)(Self* self, size_t* count, EFI_HANDLE** handles);
  // EFI_ABORTED when `device` is null.
  EFI_STATUS(EFIAPI* PPPOEInit)
  (Self* self, EFI_HANDLE device, PPPOEService** instance, PppoeConfigData* config);
  EFI_STATUS(EFIAPI* Discovery)(Self* self, PPPOEService* instance);
  // Negotiates PPP, and writes the own address and the primary DNS server.
  EFI_STATUS(EFIAPI* Session)
  (Self* self, PPPOEService* instance, EFI_IPv4_ADDRESS* local_address,
   EFI_IPv4_ADDRESS* dns_server);
  EFI_STATUS(EFIAPI* PPPOE_Stop)(Self* self, PPPOEService* instance);
};

// Resolves host names with A queries over UDP.
struct KESTO_DNS_PROTOCOL {
  static constexpr Guid kGuid{"523E5D4F-0EEA-44E3-9513-D15B92D20F96"};
  using Self = KESTO_DNS_PROTOCOL;

  EFI_HANDLE ImageHandle;
  EFI_HANDLE Handle;
  // The handles with a UDPv4 service binding; the caller frees the array.
  EFI_STATUS(EFIAPI* DNSDeviceHandle)(Self* self, size_t* count, EFI_HANDLE** handles);
  EFI_STATUS(EFIAPI* DNSInit)
  (Self* self, DnsInstanceData** instance, EFI_IPv4_ADDRESS* subnet_mask);
  // `routes` may be null.
  EFI_STATUS(EFIAPI* DNSConnect)
  (Self* self, EFI_HANDLE device, EFI_IP4_IPCONFIG_DATA* routes, DnsInstanceData* instance);
  EFI_STATUS(EFIAPI* GetIPbyName)(Self* self, DnsInstanceData* instance, char* host_name);
  // The same, for the host name that the build configures.
  EFI_STATUS(EFIAPI* GetIdxIPbyName)(Self* self, DnsInstanceData* instance);
};

// HTTP/1.1 over TCP: the update index, and the files that it names.
struct KESTO_HTTP_PROTOCOL {
  static constexpr Guid kGuid{"91B026B9-6411-4E82-8426-3AB17C27FC56"};
  using Self = KESTO_HTTP_PROTOCOL;
  static constexpr size_t kDownloadFileNameUnits = 128;

  EFI_HANDLE ImageHandle;
  EFI_HANDLE Handle;
  HttpInstanceData* HttpInstance;  // Null until a connection was made.
  // The handles with a TCPv4 service binding; the caller frees the array.
  EFI_STATUS(EFIAPI* DeviceHandle)(Self* self, size_t* count, EFI_HANDLE** handles);
  // Dotted decimal to an address; leaves `address` alone on a malformed text. Has no `self`.
  EFI_STATUS(EFIAPI* StrToIpv4)(char16_t* text, EFI_IPv4_ADDRESS* address);
  EFI_STATUS(EFIAPI* HTTPInit)
  (Self* self, HttpInstanceData** instance, EFI_IPv4_ADDRESS* station,
   EFI_IPv4_ADDRESS* subnet_mask);
  // `routes` may be null.
  EFI_STATUS(EFIAPI* HTTPConnect)
  (Self* self, EFI_HANDLE device, EFI_IP4_IPCONFIG_DATA* routes, HttpInstanceData* instance);
  // Fetches and reads the update index.
  EFI_STATUS(EFIAPI* GET_Idx)(Self* self, HttpInstanceData* instance, char* host, char* path);
  void* Unused;  // Always null.
  EFI_STATUS(EFIAPI* HTTPDisconnect)(Self* self, HttpInstanceData* instance);
  // Where the download is written on USB volumes: the archive member's name once it is known.
  char16_t* DownloadFileName;
};

// Fetches a file, unpacks it and copies it to the USB volumes.
struct KESTO_DOWNLOAD_PROTOCOL {
  static constexpr Guid kGuid{"F43B7AC1-F230-4037-B208-095D64858CB6"};
  using Self = KESTO_DOWNLOAD_PROTOCOL;

  HttpInstanceData* HttpInstance;  // Filled by the update once it is connected.
  EFI_STATUS(EFIAPI* Download_File)
  (Self* self, char* host, char* path, bool unzip, bool copy_to_usb, void** image,
   size_t* image_size);
  // The body size that the current response announced, and what has arrived; 0 and 0 between
  // transfers.
  EFI_STATUS(EFIAPI* GetDownloadProgress)(Self* self, uint64_t* expected, uint64_t* received);
};

// Published while a PPPoE session is up, so that a driver below IP can send over it. Installed
// once on the setup driver's image handle and updated in place.
struct [[gnu::packed]] KestoPppoeData {
  static constexpr Guid kGuid{"A9ED37BF-4A20-469B-86C2-B90FB6F3F7F4"};
  static constexpr uint16_t kSessionEthertype = 0x8864;
  static constexpr uint8_t kVersionAndType = 0x11;
  static constexpr uint16_t kIpv4Protocol = 0x0021;

  uint8_t active;  // 1 while the session is up.
  uint8_t client_mac[6];
  uint8_t server_mac[6];  // The access concentrator's.
  uint8_t unused;
  uint16_t ethertype;  // Host byte order.
  uint8_t version_and_type;
  uint8_t code;           // 0: session data.
  uint16_t session_id;    // Network byte order, as received.
  uint16_t ppp_protocol;  // Host byte order.
};
static_assert(sizeof(KestoPppoeData) == 22);
