#pragma once

#include <vector>

#include "base/result.h"
#include "uefi/system_table.h"

namespace services_detail {
inline EFI_SYSTEM_TABLE* system_table = nullptr;
}

// Called by an image's start-up code before anything else runs.
inline void SetSystemTable(EFI_SYSTEM_TABLE* table) { services_detail::system_table = table; }

inline EFI_SYSTEM_TABLE& System() { return *services_detail::system_table; }
inline EFI_BOOT_SERVICES& Boot() { return *System().BootServices; }
inline EFI_RUNTIME_SERVICES& Runtime() { return *System().RuntimeServices; }

// The first instance of a protocol; null when there is none.
template <typename Protocol>
Protocol* Locate(const Guid& guid = Protocol::kGuid) {
  void* interface = nullptr;
  if (IsError(Boot().LocateProtocol(&guid, nullptr, &interface))) return nullptr;
  return static_cast<Protocol*>(interface);
}

// As Locate, for use with TRY: a missing protocol is EFI_NOT_FOUND.
template <typename Protocol>
Result<Protocol*> Require() {
  if (auto* protocol = Locate<Protocol>()) return protocol;
  return Error(EFI_NOT_FOUND);
}

// The protocol on one handle; null when the handle does not carry it.
template <typename Protocol>
Protocol* ProtocolOn(EFI_HANDLE handle, const Guid& guid = Protocol::kGuid) {
  void* interface = nullptr;
  if (IsError(Boot().HandleProtocol(handle, &guid, &interface))) return nullptr;
  return static_cast<Protocol*>(interface);
}

// As ProtocolOn, for use with TRY: a missing protocol is EFI_UNSUPPORTED.
template <typename Protocol>
Result<Protocol*> RequireOn(EFI_HANDLE handle) {
  if (auto* protocol = ProtocolOn<Protocol>(handle)) return protocol;
  return Error(EFI_UNSUPPORTED);
}

// Whether the handle carries the protocol, which may be a marker without an interface.
inline bool HasProtocol(EFI_HANDLE handle, const Guid& guid) {
  void* interface = nullptr;
  return !IsError(Boot().HandleProtocol(handle, &guid, &interface));
}

// The handles that carry a protocol, or every handle when `guid` is null.
inline std::vector<EFI_HANDLE> LocateHandles(const Guid* guid) {
  size_t count = 0;
  EFI_HANDLE* buffer = nullptr;
  const auto search = guid != nullptr ? ByProtocol : AllHandles;
  if (IsError(Boot().LocateHandleBuffer(search, guid, nullptr, &count, &buffer))) return {};
  std::vector<EFI_HANDLE> handles(buffer, buffer + count);
  Boot().FreePool(buffer);
  return handles;
}

inline std::vector<EFI_HANDLE> HandlesWith(const Guid& guid) { return LocateHandles(&guid); }

template <typename Protocol>
std::vector<EFI_HANDLE> HandlesWith() {
  return HandlesWith(Protocol::kGuid);
}

template <typename Protocol>
std::vector<Protocol*> AllProtocols() {
  std::vector<Protocol*> protocols;
  for (EFI_HANDLE handle : HandlesWith<Protocol>()) {
    if (auto* protocol = ProtocolOn<Protocol>(handle)) protocols.push_back(protocol);
  }
  return protocols;
}

// The vendor table with that GUID; null when there is none.
inline void* GetSystemConfigurationTable(const Guid& guid) {
  for (size_t i = 0; i < System().NumberOfTableEntries; ++i) {
    const EFI_CONFIGURATION_TABLE& entry = System().ConfigurationTable[i];
    if (entry.VendorGuid == guid) return entry.VendorTable;
  }
  return nullptr;
}
