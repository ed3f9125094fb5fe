#pragma once

#include <vector>

#include "uefi/types.h"

// The queue of package lists whose forms have changed since the tables last saw them.

namespace engine {

EFI_STATUS RegisterPackageNotifications();
// Also empties the queue.
void UnregisterPackageNotifications();

bool HasPackageNotifications();

// Empties the queue and returns each of its handles once, oldest first. What happened to them does
// not matter: the HII database knows how they stand now.
std::vector<EFI_HII_HANDLE> CoalescePackageNotifications();

inline void DiscardPackageNotifications() { CoalescePackageNotifications(); }

}  // namespace engine
