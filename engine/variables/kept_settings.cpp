#include "engine/variables/kept_settings.h"

#include <string>

#include "base/byte_reader.h"
#include "engine/model/form_set_database.h"
#include "platform/text/format.h"

namespace engine {
namespace {

// The vendor of the copies. A copy is named by the GUID and the name of its setting, so that
// settings of one name under two vendors have a copy each.
constexpr Guid kCopyVendor{"6E3A91C4-2F57-4D08-B1A6-93C5E07D24BF"};
// Without runtime access, so that only the firmware reaches them.
constexpr uint32_t kCopyAttributes = platform::kStoredVariable;

constexpr size_t kGuidTextLength = 36;

// Precedes the setting's bytes in its copy.
struct [[gnu::packed]] CopyHeader {
  Guid vendor;
  uint32_t attributes;  // Those that the setting was stored with.
};
static_assert(sizeof(CopyHeader) == 20);

std::u16string CopyName(const platform::VariableName& setting) {
  return platform::WideSPrint(u"%g%s", setting.vendor, setting.name);
}

EFI_STATUS WriteCopy(const platform::VariableName& setting, uint32_t attributes, ByteSpan data) {
  Bytes copy = Copy(BytesOf(CopyHeader{setting.vendor, attributes}));
  copy.insert(copy.end(), data.begin(), data.end());
  const std::u16string name = CopyName(setting);
  return platform::WriteVariable({name.c_str(), kCopyVendor}, kCopyAttributes, copy);
}

// The copy follows the setting as it is stored now.
void KeepStored(const platform::VariableName& setting) {
  uint32_t attributes = 0;
  if (const auto stored = platform::ReadVariableAlloc(setting, &attributes)) {
    static_cast<void>(WriteCopy(setting, attributes, stored->bytes()));
  }
}

struct KeptCopy {
  std::u16string name;  // Of the setting.
  Guid vendor;
  uint32_t attributes = 0;
  Bytes data;
};

// Only a copy that this firmware can have written: no runtime access, and a name that agrees with
// its header.
Result<KeptCopy> ReadCopy(const std::u16string& copy_name) {
  uint32_t attributes = 0;
  const PoolBuffer stored =
      TRY(platform::ReadVariableAlloc({copy_name.c_str(), kCopyVendor}, &attributes));
  if (attributes != kCopyAttributes) return Error(EFI_SECURITY_VIOLATION);
  ByteReader in(stored.bytes());
  const auto header = TRY(in.Read<CopyHeader>());
  KeptCopy copy{copy_name.substr(std::min(copy_name.size(), kGuidTextLength)), header.vendor,
                header.attributes, Copy(in.Rest())};
  if (copy.name.empty() || CopyName({copy.name.c_str(), copy.vendor}) != copy_name ||
      (copy.attributes & EFI_VARIABLE_NON_VOLATILE) == 0 || copy.data.empty()) {
    return Error(EFI_COMPROMISED_DATA);
  }
  return copy;
}

// A copy of another size than the setting's own is from before a firmware update.
bool FitsItsSetting(const KeptCopy& copy) {
  for (size_t i = 0; i < VariableCount(); ++i) {
    const VariableRecord* record = GetVariableRecord(VariableAt(i));
    if (record->guid == copy.vendor && record->name == copy.name) {
      return record->size == 0 || record->size == copy.data.size();
    }
  }
  return true;
}

bool Matches(const KeptCopy& copy) {
  uint32_t attributes = 0;
  const auto stored = platform::ReadVariableAlloc({copy.name.c_str(), copy.vendor}, &attributes);
  return stored && attributes == copy.attributes && SameBytes(stored->bytes(), copy.data);
}

EFI_STATUS PutBack(const KeptCopy& copy) {
  const platform::VariableName setting{copy.name.c_str(), copy.vendor};
  // What was written outside may have other attributes, which a write would not replace.
  TRY(platform::DeleteVariable(setting));
  TRY(platform::WriteVariable(setting, copy.attributes, copy.data));
  return Matches(copy) ? EFI_SUCCESS : EFI_DEVICE_ERROR;
}

}  // namespace

bool IsKeptSetting(EngineVariable variable, const VariableRecord& record, uint32_t attributes) {
  constexpr uint32_t kStoredRuntime = platform::kStoredRuntimeVariable;
  return IsDirectVariable(variable, record) && !record.flags.no_write && !record.flags.cache_only &&
         !record.flags.name_value && (attributes & kStoredRuntime) == kStoredRuntime &&
         record.guid != kGlobalVariableGuid && variable != EngineVariable::LegacyDevOrder;
}

EFI_STATUS WriteKeptSetting(const platform::VariableName& variable, uint32_t attributes,
                            ByteSpan data) {
  // The copy first: a setting that is stored without its copy would be put back at the next start.
  TRY(WriteCopy(variable, attributes, data));
  const EFI_STATUS status = platform::WriteVariable(variable, attributes, data);
  if (IsError(status)) KeepStored(variable);
  return status;
}

void KeepSettingCopy(const platform::VariableName& variable, uint32_t attributes, ByteSpan data) {
  static_cast<void>(WriteCopy(variable, attributes, data));
}

void KeepSettings() {
  for (size_t i = 0; i < VariableCount(); ++i) {
    const EngineVariable variable = VariableAt(i);
    const VariableRecord& record = *GetVariableRecord(variable);
    const platform::VariableName setting{record.name.c_str(), record.guid};
    uint32_t attributes = 0;
    const auto stored = platform::ReadVariableAlloc(setting, &attributes);
    if (!stored || !IsKeptSetting(variable, record, attributes)) continue;
    const std::u16string name = CopyName(setting);
    const auto copy = ReadCopy(name);
    if (copy && copy->attributes == attributes && SameBytes(copy->data, stored->bytes())) continue;
    static_cast<void>(WriteCopy(setting, attributes, stored->bytes()));
  }
}

PutBackOutcome PutBackSettings() {
  PutBackOutcome outcome;
  for (const platform::ListedVariable& listed : platform::ListVariables()) {
    if (listed.vendor != kCopyVendor) continue;
    const auto copy = ReadCopy(listed.name);
    if (!copy || !FitsItsSetting(*copy)) {
      platform::DeleteVariable({listed.name.c_str(), kCopyVendor});
      continue;
    }
    if (Matches(*copy)) continue;
    if (IsError(PutBack(*copy))) {
      ++outcome.failed;
    } else {
      ++outcome.put_back;
    }
  }
  return outcome;
}

}  // namespace engine
