#pragma once

#include <vector>

#include "uefi/types.h"

// The queue of package lists whose forms have changed since the tables last saw them.

namespace engine {

EFI_STATUS RegisterPackageNotifications();
// Also empties the queue.
void UnregisterPackageNotifications();

bool HasPackageNotifications();

// Takes every handle out of the queue and returns each once, oldest first. What happened to them
// does not matter: the HII database knows how they stand now.
std::vector<EFI_HII_HANDLE> TakePackageNotifications();

inline void DiscardPackageNotifications() { TakePackageNotifications(); }

}  // namespace engine
