#include "boot/access/setup_access.h"

#include "base/owners.h"
#include "base/resident.h"
#include "boot/links.h"
#include "boot/save/load_defaults.h"
#include "engine/hii/strings.h"
#include "engine/message_box.h"
#include "engine/model/form_set_database.h"
#include "engine/state.h"
#include "engine/variables/engine_variables.h"
#include "engine/variables/variable_cache.h"
#include "platform/firmware/signals.h"
#include "platform/text/strings.h"
#include "protocols/setup_access.h"

namespace boot {
namespace {

using engine::VariableAt;
using engine::VariableCount;

// What GetVariableCache last handed out.
struct SharedTables {
  std::vector<SharedCacheEntry> cache;
  std::vector<SharedVariableRecord> records;
};

SharedCacheEntry ShareEntry(size_t index) {
  engine::VariableCache* working = engine::WorkingCache();
  if (working == nullptr) return {};
  engine::CacheEntry& entry = (*working)[VariableAt(index)];
  return {entry.empty() ? nullptr : entry.data(), entry.size()};
}

SharedVariableRecord ShareRecord(const engine::VariableRecord& record) {
  using Shared = SharedVariableRecord;
  const engine::VariableFlags flags = record.flags;
  Shared shared{.guid = record.guid,
                .name = {},
                .attributes = record.attributes,
                .varstore_id = record.varstore_id,
                .flags = (flags.no_write ? Shared::kNoWrite : 0) |
                         (flags.cache_only ? Shared::kCacheOnly : 0) |
                         (flags.efi ? Shared::kEfi : 0) |
                         (flags.name_value ? Shared::kNameValue : 0),
                .name_id = record.name_id,
                .handle = record.handle,
                .size = record.size};
  platform::StoreText(record.name, shared.name);
  return shared;
}

EFI_STATUS EFIAPI GetVariableCache(SetupVariableView* view) {
  if (view == nullptr) return EFI_INVALID_PARAMETER;
  auto& [cache, records] = Resident<SharedTables>();
  cache.assign(VariableCount() + 1, {});
  records.assign(VariableCount() + 1, {});
  for (size_t index = 0; index < VariableCount(); ++index) {
    cache[index] = ShareEntry(index);
    records[index] = ShareRecord(*engine::GetVariableRecord(VariableAt(index)));
  }
  *view = {cache.data(), records.data()};
  return EFI_SUCCESS;
}

EFI_STATUS EFIAPI WriteEngineVariable(uint32_t index, const void* data, size_t size) {
  if (data == nullptr || index >= VariableCount()) return EFI_INVALID_PARAMETER;
  return engine::WriteEngineVariable(VariableAt(index), {static_cast<const uint8_t*>(data), size});
}

void* EFIAPI ReadEngineVariable(uint32_t index, size_t* size) {
  const auto value =
      index < VariableCount() ? engine::ReadEngineVariable(VariableAt(index)) : std::nullopt;
  PoolBuffer copy = value ? PoolBuffer::CopyOf(*value).value_or({}) : PoolBuffer();
  if (size != nullptr) *size = copy.size();
  return copy.Release();
}

uint8_t EFIAPI ShowEngineMessageBox(const PromptDescriptor* prompt, BoxType type) {
  if (prompt == nullptr) return kNoChoice;
  const auto text = [&](uint16_t id) {
    return engine::GetStringBestLanguage(reinterpret_cast<EFI_HII_HANDLE>(prompt->hii_handle), id)
        .value_or({});
  };
  return engine::ShowPostMessageBox(text(prompt->title), text(prompt->message), type)
      .value_or(kNoChoice);
}

EFI_STATUS EFIAPI FindVariableByNameGuid(const char16_t* name, const Guid* guid, void** buffer,
                                         size_t* size) {
  if (name == nullptr || guid == nullptr || buffer == nullptr || size == nullptr) {
    return EFI_INVALID_PARAMETER;
  }
  for (size_t index = 0; index < VariableCount(); ++index) {
    const engine::VariableRecord& record = *engine::GetVariableRecord(VariableAt(index));
    if (record.guid != *guid || record.name != name) continue;
    const SharedCacheEntry entry = ShareEntry(index);
    *buffer = entry.buffer;
    *size = entry.size;
    return EFI_SUCCESS;
  }
  return EFI_NOT_FOUND;
}

uint64_t EFIAPI GetGuiBusyFlags() {
  return Links().front_end ? Links().front_end->EditKeyState() : 0;
}

uint64_t EFIAPI Reserved() { return 0; }

EFI_STATUS EFIAPI OpenTextEntryDialog(EFI_HII_HANDLE strings, uint16_t title, uint16_t prompt,
                                      char16_t* text, size_t max_length) {
  if (!Links().front_end) return EFI_UNSUPPORTED;
  return Links().front_end->ShowTextEntryDialog(strings, title, prompt, text, max_length);
}

EFI_STATUS EFIAPI LaunchOcProfile(OcProfileCallback callback) {
  if (callback == nullptr) return EFI_INVALID_PARAMETER;
  return Links().oc_profile ? Links().oc_profile->LaunchOcProfile(callback) : EFI_UNSUPPORTED;
}

void EFIAPI LoadOptimizedDefaults() { LoadSetupDefaults(engine::StandardDefaults()); }

struct SetupAccess {
  SETUP_ACCESS_PROTOCOL protocol{
      GetVariableCache,       WriteEngineVariable,  ReadEngineVariable, ShowEngineMessageBox,
      FindVariableByNameGuid, GetGuiBusyFlags,      Reserved,           OpenTextEntryDialog,
      LaunchOcProfile,        LoadOptimizedDefaults};
  InstalledProtocol installed;
};

}  // namespace

void InstallSetupAccessProtocol() {
  auto& [protocol, installed] = Resident<SetupAccess>();
  if (!installed) {
    installed = InstalledProtocol::Install(engine::State().image_handle, &protocol).value_or({});
  }
  platform::SignalStageGuid(SETUP_ACCESS_PROTOCOL::kReadyStage);
}

}  // namespace boot
