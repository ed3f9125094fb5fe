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

// The processor's two root ports, from one table row per supported processor. Both are
// EFI_NOT_FOUND for a processor whose ports are not known. The storage list finds the
// processor's own SATA controller behind the M.2 port and the chipset behind the bridge port;
// the secure-erase labels and the graphics slot take the chipset's side from the M.2 port.
Result<CpuPortLocation> GetCpuM2PortLocation();
Result<CpuPortLocation> GetCpuBridgePortLocation();

}  // namespace frontend
