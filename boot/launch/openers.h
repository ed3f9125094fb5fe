#pragma once

#include <vector>

#include "base/owners.h"

namespace boot {

// Who has a protocol of the handle open, and for which controller.
inline std::vector<EFI_OPEN_PROTOCOL_INFORMATION_ENTRY> OpenersOf(EFI_HANDLE handle,
                                                                  const Guid& protocol) {
  EFI_OPEN_PROTOCOL_INFORMATION_ENTRY* entries = nullptr;
  size_t count = 0;
  if (IsError(Boot().OpenProtocolInformation(handle, &protocol, &entries, &count))) return {};
  const PoolPtr<EFI_OPEN_PROTOCOL_INFORMATION_ENTRY> owner(entries);
  return {entries, entries + count};
}

}  // namespace boot
