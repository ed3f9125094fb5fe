#include "frontend/system/processor.h"

namespace frontend {
namespace {

constexpr uint32_t kExtendedSignatureLeaf = 0x80000001;
constexpr uint32_t kBoardPackageType = 2;

struct Signature {
  uint32_t fields;
  CpuPackageClass processor;
};

constexpr Signature kSignatures[] = {
    {0x660F00, CpuPackageClass::Family15h},
    {0x800F00, CpuPackageClass::Family17h},
    {0x810F00, CpuPackageClass::Family17hGraphics},
    {0x820F00, CpuPackageClass::Family17hModel20h},
};

struct Ports {
  CpuPackageClass processor;
  PciFunction m2;
  PciFunction bridge;
};

constexpr Ports kPorts[] = {
    {CpuPackageClass::Family15h, {0, 2, 4}, {0, 0, 0}},
    {CpuPackageClass::Family17h, {0, 1, 3}, {0, 8, 1}},
    {CpuPackageClass::Family17hGraphics, {0, 1, 2}, {0, 8, 2}},
};

Result<CpuPortLocation> LocationOf(PciFunction Ports::*port) {
  const CpuPackageClass processor = GetCpuPackageClass();
  for (const Ports& row : kPorts) {
    if (row.processor == processor) return CpuPortLocation{processor, row.*port};
  }
  return Error(EFI_NOT_FOUND);
}

}  // namespace

CpuPackageClass GetCpuPackageClass() {
  constexpr uint32_t kFamilyAndModelGroup = 0x0FFF0F00;
  const CpuidResult id = platform::Cpuid(kExtendedSignatureLeaf);
  if (id.ebx >> 28 != kBoardPackageType) return CpuPackageClass::Unknown;
  for (const Signature& row : kSignatures) {
    if (row.fields == (id.eax & kFamilyAndModelGroup)) return row.processor;
  }
  return CpuPackageClass::Unknown;
}

bool IsCpuFamily17hModel08h() {
  constexpr uint32_t kFamilyAndModel = 0xFF0FF0;
  return (platform::Cpuid(kExtendedSignatureLeaf).eax & kFamilyAndModel) == 0x800F80;
}

Result<CpuPortLocation> GetCpuM2PortLocation() { return LocationOf(&Ports::m2); }

Result<CpuPortLocation> GetCpuBridgePortLocation() { return LocationOf(&Ports::bridge); }

}  // namespace frontend
