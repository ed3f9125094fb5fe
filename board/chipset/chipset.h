#pragma once

#include "platform/firmware/device_path.h"

namespace board {

// The chipset with its SATA controller, behind one of the processor's ports.
EFI_STATUS StartChipset();

// Shows each of the emulator's SATA drives on the chipset's port of the same number: a handle with
// that port's path, whose disk information is the drive's own.
EFI_STATUS StartSataPorts();

platform::DevicePath ChipsetSataPath(uint16_t port);

}  // namespace board
