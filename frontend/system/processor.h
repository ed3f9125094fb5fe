#pragma once

// Which of the supported processors is in the socket, and where that one has its ports.

#include "base/result.h"
#include "frontend/system/pci_config.h"

namespace frontend {

enum class CpuPackageClass : uint8_t {
  Family15h = 1,          // Models 60h to 6Fh.
  Family17h = 2,          // Models 00h to 0Fh.
  Family17hGraphics = 3,  // Models 10h to 1Fh.
  Family17hModel20h = 4,  // Its ports are not known.
  Unknown = 0xFF,
};

CpuPackageClass GetCpuPackageClass();
bool IsCpuFamily17hModel08h();

struct CpuPortLocation {
  CpuPackageClass processor;
  PciFunction port;
};

// Where a family 15h processor has its own SATA controller.
inline constexpr PciFunction kFamily15hSata{0, 0x11, 0};

// Both are EFI_NOT_FOUND for a processor whose ports are not known.
// The port behind which the chipset sits, with its SATA ports and its M.2 lanes.
Result<CpuPortLocation> GetCpuM2PortLocation();
// The internal bridge to the processor's own SATA controller.
Result<CpuPortLocation> GetCpuBridgePortLocation();

}  // namespace frontend
