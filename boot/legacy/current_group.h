#pragma once

#include "boot/options/boot_option.h"

namespace boot {

// The legacy option whose devices the user is ordering; null when there is none.
const BootOption* CurrentLegacyGroup();

// Counts the visible legacy options in list order; past the last, the current group stays.
void SelectLegacyGroup(size_t n);

// Tells the forms how many devices the current group has.
void PublishLegacyGroupSize();

}  // namespace boot
