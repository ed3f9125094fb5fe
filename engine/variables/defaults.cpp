#include "engine/variables/defaults.h"

#include <algorithm>
#include <vector>

#include "base/resident.h"
#include "engine/browser/callbacks.h"
#include "engine/browser/form_set_opening.h"
#include "engine/hooks/hooks.h"
#include "engine/model/control_value.h"
#include "engine/model/form_set_database.h"
#include "engine/model/loader.h"
#include "engine/variables/engine_variables.h"
#include "engine/variables/legacy_order.h"
#include "engine/variables/nvar_store.h"
#include "engine/variables/variable_cache.h"
#include "platform/firmware/order_variables.h"

namespace engine {
namespace {

using platform::VariableName;

constexpr Guid kDefaultsImageGuid{"4599D26F-1A11-49B8-B91F-858745CFF824"};
constexpr VariableName kStandardImage{u"StdDefaults", kDefaultsImageGuid};
constexpr VariableName kManufacturingImage{u"MfgDefaults", kDefaultsImageGuid};

// The password variable holds the user's and the administrator's password, then one more byte.
constexpr size_t kBothPasswordsSize = 80;
constexpr size_t kPasswordVariableSize = kBothPasswordsSize + 1;

struct EntryLanguage {
  Bytes stored;
};

Bytes ReadOrEmpty(const VariableName& variable) {
  const auto value = platform::ReadVariableAlloc(variable);
  return value ? Copy(value->bytes()) : Bytes();
}

bool TakesFormDefaults(const ControlRecord& control) {
  return control.opcode() && control.HasStorage() && control.default_width != 0 &&
         control.variable != EngineVariable::PlatformLang &&
         control.variable != EngineVariable::BootOrder &&
         control.variable != EngineVariable::LegacyDevOrder;
}

void WriteDefault(VariableCache& cache, const ControlRecord& control, DefaultKind kind) {
  WriteCacheBytes(cache, control.variable, control.offset, GetDefaultValue(control, kind));
}

void AddFormDefaults(const PageRecord& page) {
  for (const ControlRecord& control : page.controls) {
    if (!TakesFormDefaults(control)) continue;
    WriteDefault(ManufacturingDefaults(), control, DefaultKind::Manufacturing);
    WriteDefault(StandardDefaults(), control, DefaultKind::Standard);
  }
}

void ApplyDefaultsImageToCache(EngineVariable variable, const NvarStore& image, CacheEntry& entry) {
  const VariableRecord& record = *GetVariableRecord(variable);
  const ByteSpan value = image.GetNvarVariable(record.name, record.guid).value_or({});
  // Loading the defaults must not change who may enter setup.
  const bool keeps_passwords = variable == EngineVariable::Passwords &&
                               std::min(value.size(), entry.size()) > kBothPasswordsSize;
  const size_t first = keeps_passwords ? kBothPasswordsSize : 0;
  entry.resize(std::max(entry.size(), value.size()));
  for (size_t i = first; i < value.size(); ++i) entry[i] = value[i];
}

void ApplyDefaultsImage(const VariableName& name, VariableCache& cache) {
  const auto image = platform::ReadVariableAlloc(name);
  if (!image) return;
  const NvarStore store(image->bytes());
  for (size_t i = 0; i < VariableCount(); ++i) {
    ApplyDefaultsImageToCache(VariableAt(i), store, cache[VariableAt(i)]);
  }
}

void LoadDefaultOrders() {
  for (const EngineVariable order :
       {EngineVariable::BootOrder, EngineVariable::DriverOrder, EngineVariable::LegacyDevOrder}) {
    ManufacturingDefaults()[order].clear();
  }
  VariableCache& standard = StandardDefaults();
  standard[EngineVariable::BootOrder] = ReadOrEmpty(kDefaultBootOrderVariable);
  standard[EngineVariable::DriverOrder] = ReadOrEmpty(kDefaultDriverOrderVariable);
  standard[EngineVariable::LegacyDevOrder] =
      ReorderDefaultLegacyDevOrder(ReadOrEmpty(kDefaultLegacyDevOrderVariable)).value_or(Bytes());
}

EFI_STATUS LengthenPasswordVariable() {
  constexpr EngineVariable kPasswords = EngineVariable::Passwords;
  if (ReadEngineVariable(kPasswords).value_or(Bytes()).size() >= kPasswordVariableSize) {
    return EFI_SUCCESS;
  }
  Bytes value = Copy(WorkingCache()->Get(kPasswords));
  value.resize(kPasswordVariableSize);
  TRY(WriteEngineVariable(kPasswords, value));
  RefreshCacheEntry(StandardDefaults()[kPasswords], kPasswords);
  RefreshCacheEntry(ManufacturingDefaults()[kPasswords], kPasswords);
  return EFI_SUCCESS;
}

}  // namespace

void BuildDefaultCaches() {
  VariableCache stored;
  for (size_t i = 0; i < VariableCount(); ++i) {
    if (VariableAt(i) == EngineVariable::Scratch) continue;
    RefreshCacheEntry(stored[VariableAt(i)], VariableAt(i));
  }
  OfferStoredValues(stored);  // Setup entry reads the same values next.
  ManufacturingDefaults() = stored;
  StandardDefaults() = std::move(stored);

  for (const Ref<PageRecord>& page : AllPages()) {
    if (page->InUse()) AddFormDefaults(*page);
  }
  ApplyDefaultsImage(kStandardImage, StandardDefaults());
  ApplyDefaultsImage(kManufacturingImage, ManufacturingDefaults());
}

EFI_STATUS InitDefaultCaches() {
  BuildDefaultCaches();
  Resident<EntryLanguage>().stored =
      ReadEngineVariable(EngineVariable::PlatformLang).value_or(Bytes());
  LoadDefaultOrders();
  CallHooks(HOOK_DEFAULT_BOOT_ORDER);
  return EFI_SUCCESS;
}

ByteSpan StoredLanguageAtEntry() { return Resident<EntryLanguage>().stored; }

void KeepStoredLanguage(ByteSpan language) {
  if (!language.empty()) Resident<EntryLanguage>().stored = Copy(language);
}

void AddPageDefaultsToCaches(const PageRecord& page, size_t first_new) {
  AddFormDefaults(page);
  if (WorkingCache() == nullptr) return;

  std::vector<std::optional<bool>> readable(VariableCount());  // Each driver is asked once.
  for (const ControlRecord& control : page.controls) {
    const size_t index = IndexOf(control.variable);
    if (!TakesFormDefaults(control) || index < first_new || index >= readable.size()) continue;
    if (!readable[index]) readable[index] = ReadEngineVariable(control.variable).has_value();
    if (!*readable[index]) WriteDefault(*WorkingCache(), control, DefaultKind::Standard);
  }
}

EFI_STATUS RepairPasswordVariable() {
  const OnExit free_master(FreeVariableCacheMaster);
  TRY(LoadFormSetDatabase());
  OpenFormSetsAtEntry(OpenAtEntry::kAll);
  TRY(InitDefaultCaches());
  TRY(LoadVariableCache(&StandardDefaults()));
  RunCallbacksForAllQuestions(CallbackMode::Retrieve);
  return LengthenPasswordVariable();
}

}  // namespace engine
