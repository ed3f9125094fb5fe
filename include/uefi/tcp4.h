#pragma once

#include "uefi/ip4.h"

struct EFI_TCP4_SERVICE_BINDING_PROTOCOL : EFI_SERVICE_BINDING_PROTOCOL {
  static constexpr Guid kGuid{"00720665-67EB-4A99-BAF7-D3C33A1C7CC9"};
};

enum class Tcp4ConnectionState : uint32_t {
  Closed = 0,
  Listen = 1,
  SynSent = 2,
  SynReceived = 3,
  Established = 4,
  FinWait1 = 5,
  FinWait2 = 6,
  Closing = 7,
  TimeWait = 8,
  CloseWait = 9,
  LastAck = 10,
};

struct EFI_TCP4_ACCESS_POINT {
  bool UseDefaultAddress;
  EFI_IPv4_ADDRESS StationAddress;
  EFI_IPv4_ADDRESS SubnetMask;
  uint16_t StationPort;
  EFI_IPv4_ADDRESS RemoteAddress;
  uint16_t RemotePort;
  // TRUE connects out; FALSE listens.
  bool ActiveFlag;
};
static_assert(sizeof(EFI_TCP4_ACCESS_POINT) == 20);

// Time-outs are in seconds.
struct EFI_TCP4_OPTION {
  uint32_t ReceiveBufferSize;
  uint32_t SendBufferSize;
  uint32_t MaxSynBackLog;
  uint32_t ConnectionTimeout;
  uint32_t DataRetries;
  uint32_t FinTimeout;
  uint32_t TimeWaitTimeout;
  uint32_t KeepAliveProbes;
  uint32_t KeepAliveTime;
  uint32_t KeepAliveInterval;
  bool EnableNagle;
  bool EnableTimeStamp;
  bool EnableWindowScaling;
  bool EnableSelectiveAck;
  bool EnablePathMtuDiscovery;
};
static_assert(sizeof(EFI_TCP4_OPTION) == 48);

struct EFI_TCP4_CONFIG_DATA {
  uint8_t TypeOfService;
  uint8_t TimeToLive;
  EFI_TCP4_ACCESS_POINT AccessPoint;
  EFI_TCP4_OPTION* ControlOption;  // Null keeps the driver's defaults.
};
static_assert(sizeof(EFI_TCP4_CONFIG_DATA) == 32);

struct EFI_TCP4_COMPLETION_TOKEN {
  // Signalled once Status is final.
  EFI_EVENT Event;
  EFI_STATUS Status;
};
static_assert(sizeof(EFI_TCP4_COMPLETION_TOKEN) == 16);

struct EFI_TCP4_CONNECTION_TOKEN {
  EFI_TCP4_COMPLETION_TOKEN CompletionToken;
};

struct EFI_TCP4_LISTEN_TOKEN {
  EFI_TCP4_COMPLETION_TOKEN CompletionToken;
  EFI_HANDLE NewChildHandle;
};

struct EFI_TCP4_FRAGMENT_DATA {
  uint32_t FragmentLength;
  void* FragmentBuffer;
};
static_assert(sizeof(EFI_TCP4_FRAGMENT_DATA) == 16);

// The caller's buffers; the driver fills them and lowers the lengths to what it wrote.
struct EFI_TCP4_RECEIVE_DATA {
  bool UrgentFlag;
  uint32_t DataLength;
  uint32_t FragmentCount;
  EFI_TCP4_FRAGMENT_DATA FragmentTable[1];
};
static_assert(sizeof(EFI_TCP4_RECEIVE_DATA) == 32);

struct EFI_TCP4_TRANSMIT_DATA {
  bool Push;
  bool Urgent;
  uint32_t DataLength;
  uint32_t FragmentCount;
  EFI_TCP4_FRAGMENT_DATA FragmentTable[1];
};
static_assert(sizeof(EFI_TCP4_TRANSMIT_DATA) == 32);

struct EFI_TCP4_IO_TOKEN {
  EFI_TCP4_COMPLETION_TOKEN CompletionToken;
  union {
    EFI_TCP4_RECEIVE_DATA* RxData;
    EFI_TCP4_TRANSMIT_DATA* TxData;
  } Packet;
};
static_assert(sizeof(EFI_TCP4_IO_TOKEN) == 24);

struct EFI_TCP4_CLOSE_TOKEN {
  EFI_TCP4_COMPLETION_TOKEN CompletionToken;
  bool AbortOnClose;
};
static_assert(sizeof(EFI_TCP4_CLOSE_TOKEN) == 24);

// One TCP connection.
struct EFI_TCP4_PROTOCOL {
  static constexpr Guid kGuid{"65530BC7-A359-410F-B010-5AADC7EC2B62"};
  using Self = EFI_TCP4_PROTOCOL;

  EFI_STATUS(EFIAPI* GetModeData)
  (Self* self, Tcp4ConnectionState* state, EFI_TCP4_CONFIG_DATA* config,
   EFI_IP4_MODE_DATA* ip4_mode, EFI_MANAGED_NETWORK_CONFIG_DATA* mnp_config,
   EFI_SIMPLE_NETWORK_MODE* snp_mode);
  // Null resets the child and drops its connection.
  EFI_STATUS(EFIAPI* Configure)(Self* self, EFI_TCP4_CONFIG_DATA* config);
  EFI_STATUS(EFIAPI* Routes)
  (Self* self, bool delete_route, EFI_IPv4_ADDRESS* subnet, EFI_IPv4_ADDRESS* mask,
   EFI_IPv4_ADDRESS* gateway);
  EFI_STATUS(EFIAPI* Connect)(Self* self, EFI_TCP4_CONNECTION_TOKEN* token);
  EFI_STATUS(EFIAPI* Accept)(Self* self, EFI_TCP4_LISTEN_TOKEN* token);
  EFI_STATUS(EFIAPI* Transmit)(Self* self, EFI_TCP4_IO_TOKEN* token);
  EFI_STATUS(EFIAPI* Receive)(Self* self, EFI_TCP4_IO_TOKEN* token);
  EFI_STATUS(EFIAPI* Close)(Self* self, EFI_TCP4_CLOSE_TOKEN* token);
  // Null cancels every pending token.
  EFI_STATUS(EFIAPI* Cancel)(Self* self, EFI_TCP4_COMPLETION_TOKEN* token);
  EFI_STATUS(EFIAPI* Poll)(Self* self);
};
