#pragma once

// The reference board: the rest of a mainboard's firmware, as far as the setup driver meets it.

#include "base/owners.h"

namespace board {

// The vendor GUID of the variables in which the board keeps its own state across resets.
inline constexpr Guid kBoardVariableGuid{"A4D19C63-72E8-4B50-B3A9-06F5C81D7E24"};

// Starts every service of the board. It runs before the setup driver's entry.
EFI_STATUS Entry(EFI_HANDLE image);

EFI_HANDLE ImageHandle();

// Installs a protocol for as long as the board lives, and returns its handle: a new one by default.
Result<EFI_HANDLE> Publish(const Guid& guid, void* interface, EFI_HANDLE handle = nullptr);

template <typename Protocol>
Result<EFI_HANDLE> Publish(Protocol* interface, EFI_HANDLE handle = nullptr) {
  return Publish(Protocol::kGuid, interface, handle);
}

}  // namespace board
