#include "boot/hooks/legacy_tables.h"

#include "base/resident.h"
#include "base/services.h"
#include "boot/hooks/shadow_region.h"
#include "platform/firmware/variables.h"
#include "protocols/legacy_region.h"
#include "protocols/setup_variable.h"

namespace boot {
namespace {

constexpr Guid kAcpi2Table{"8868E871-E4F1-11D3-BC22-0080C73C8881"};
constexpr Guid kAcpiTable{"EB9D2D30-2D88-11D3-9A16-0090273FC14D"};
constexpr Guid kSmbiosTable{"EB9D2D31-2D88-11D3-9A16-0090273FC14D"};

constexpr size_t kAlignment = 0x10;
constexpr size_t kAcpiPointerSize = 36;
constexpr size_t kSmbiosEntrySize = 31;
constexpr char kEfiSignature[] = "IFE$";

LegacyRegionPlace& AcpiPointerCopy() { return Resident<LegacyRegionPlace>(); }

}  // namespace

EFI_STATUS CopyTablesToLegacyRegionHook() {
  const void* acpi = GetSystemConfigurationTable(kAcpi2Table);
  if (acpi == nullptr) acpi = GetSystemConfigurationTable(kAcpiTable);
  if (acpi == nullptr) return EFI_NOT_FOUND;
  const auto* region = TRY(Require<LEGACY_REGION_PROTOCOL>());
  if (platform::ReadVariableAs<uint8_t>({u"Exitflag", LEGACY_REGION_PROTOCOL::kGuid})) {
    return EFI_SUCCESS;
  }

  region->CopyIn(acpi, kAlignment, kAcpiPointerSize, &AcpiPointerCopy());
  const EFI_STATUS status =
      region->CopyIn(kEfiSignature, kAlignment, sizeof kEfiSignature, nullptr);
  const void* smbios = GetSystemConfigurationTable(kSmbiosTable);
  return smbios != nullptr ? region->CopyIn(smbios, kAlignment, kSmbiosEntrySize, nullptr) : status;
}

EFI_STATUS ClearLegacyTableCopyHook() {
  const LegacyRegionPlace copy = AcpiPointerCopy();
  if (copy.size == 0) return EFI_SUCCESS;
  const auto setup =
      TRY(platform::ReadVariableAs<SetupVariable>({SetupVariable::kName, SetupVariable::kGuid}));
  return setup.csm_state == CsmMode::Enabled ? ZeroShadowRegion(copy.address, copy.size)
                                             : EFI_SUCCESS;
}

}  // namespace boot
