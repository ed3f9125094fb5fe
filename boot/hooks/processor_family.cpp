#include "boot/hooks/processor_family.h"

#include "base/resident.h"
#include "engine/model/form_set_database.h"
#include "engine/variables/variable_cache.h"
#include "platform/hardware/hardware.h"

namespace boot {
namespace {

constexpr Guid kProcessorSettingsGuid{"3A997502-647A-4C82-998E-52EF9486A247"};

struct FamilyCopies {
  std::optional<Bytes> desktop;
  std::optional<Bytes> with_graphics;
};

std::optional<Bytes>& CopyOf(ProcessorFamily family) {
  auto& copies = Resident<FamilyCopies>();
  return family == ProcessorFamily::Desktop ? copies.desktop : copies.with_graphics;
}

bool IsInstalled(ProcessorFamily family) {
  constexpr uint32_t kExtendedSignatureLeaf = 0x80000001;
  constexpr uint32_t kFamilyFields = 0x0FFF0F00;
  constexpr uint32_t kBoardPackageType = 2;
  const CpuidResult id = platform::Cpuid(kExtendedSignatureLeaf);
  return (id.eax & kFamilyFields) == Raw(family) && id.ebx >> 28 == kBoardPackageType;
}

}  // namespace

void CopyProcessorFamilyVariable(ProcessorFamily family) {
  if (!IsInstalled(family)) return;
  for (size_t index = 0; index < engine::VariableCount(); ++index) {
    const engine::EngineVariable variable = engine::VariableAt(index);
    if (engine::GetVariableRecord(variable)->guid == kProcessorSettingsGuid) {
      CopyOf(family) = engine::GetCachedVariableCopy(variable);
    }
  }
}

const std::optional<Bytes>& ProcessorFamilyCopy(ProcessorFamily family) { return CopyOf(family); }

}  // namespace boot
