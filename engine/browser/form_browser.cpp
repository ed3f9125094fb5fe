#include "engine/browser/form_browser.h"

#include <algorithm>
#include <optional>
#include <span>

#include "base/owners.h"
#include "base/resident.h"
#include "base/services.h"
#include "engine/hii/protocols.h"
#include "engine/ifr/form_set_header.h"
#include "engine/lifecycle.h"
#include "engine/links.h"
#include "engine/message_box.h"
#include "engine/model/dynamic_form_sets.h"
#include "engine/model/form_set_database.h"
#include "engine/model/hii_packages.h"
#include "engine/model/loader.h"
#include "engine/state.h"
#include "engine/storage/config_strings.h"
#include "engine/storage/hii_context.h"
#include "engine/variables/entry_copy.h"
#include "engine/variables/question_value.h"
#include "engine/variables/variable_cache.h"
#include "uefi/form_browser2.h"
#include "uefi/simple_text_input.h"

namespace engine {
namespace {

// BlockToConfig insists on a header, but the browser's data is exchanged without one.
constexpr std::u16string_view kPlaceholderHeader =
    u"GUID=00000000000000000000000000000000&NAME=0000&PATH=00";

// The blocks of `store` that `request` ("&OFFSET=...") names, from "OFFSET=" on.
Result<std::u16string> HeaderlessConfig(std::u16string_view request, ByteSpan store) {
  const std::u16string config =
      TRY(BlockToConfig(std::u16string(kPlaceholderHeader).append(request), store));
  if (config.size() <= kPlaceholderHeader.size()) return Error(EFI_DEVICE_ERROR);
  return config.substr(kPlaceholderHeader.size() + 1);
}

bool IsSetupBusy() {
  return State().setup_running || State().in_config_callback ||
         (Links().text_browser && Links().text_browser->IsRunning());
}

EFI_STATUS ShowForms(std::span<const EFI_HII_HANDLE> handles, const Guid* form_set) {
  const EngineLinks& links = Links();
  if (links.post_screen) links.post_screen->EnsurePostScreen();

  FormRequest request;
  if (form_set != nullptr) request.form_set = *form_set;
  // A form set of another class would be left out of the forms, leaving nothing to show.
  for (EFI_HII_HANDLE handle : handles) {
    const auto package = GetFormsPackage(handle);
    if (package && HasSetupClass((*package)->First())) request.handles.push_back(handle);
  }
  if (request.handles.empty()) return EFI_NOT_FOUND;
  if (!links.front_end) return EFI_UNSUPPORTED;

  if (WorkingCache() == nullptr) {
    FreeVariableCacheMaster();
    TRY(LoadVariableCache());
  }
  const ScopedTpl keys_arrive(TPL_APPLICATION);
  FormatVersionStrings();
  if (auto* input = System().ConIn) input->Reset(input, false);
  if (links.post_screen) links.post_screen->ClosePostKeyTimer();

  const ScopedValue request_survives(State().setup_requested, State().setup_requested);
  const ScopedValue running(State().setup_running, true);
  SetFormRequest(std::move(request));
  const EFI_STATUS status = links.front_end->RunGraphicalSetup();
  SetFormRequest(std::nullopt);
  return status;
}

EFI_STATUS EFIAPI SendForm(const EFI_FORM_BROWSER2_PROTOCOL* /*self*/,
                           const EFI_HII_HANDLE* handles, size_t handle_count, const Guid* form_set,
                           uint16_t /*form_id*/, const EFI_SCREEN_DESCRIPTOR* /*screen*/,
                           EFI_BROWSER_ACTION_REQUEST* request) {
  if (request != nullptr) *request = EFI_BROWSER_ACTION_REQUEST_NONE;
  if (IsSetupBusy()) {
    static_cast<void>(ShowPostMessageBox(
        u"SendForm Unsupported", u"SendForm Not suppored Nestedly or from Valid Setup Context!"));
    return EFI_UNSUPPORTED;
  }
  const EFI_STATUS status = handles != nullptr && handle_count != 0
                                ? ShowForms({handles, handle_count}, form_set)
                                : EFI_INVALID_PARAMETER;
  DiscardPackageNotifications();
  FreeVariableCacheMaster();
  return status;
}

// The calling driver's own buffer store of that name, else the last one of anybody's.
Result<EngineVariable> FindBufferStore(const Guid& guid, const char16_t* name) {
  const auto context = CurrentHiiContext();
  Result<EngineVariable> found = Error(EFI_NOT_FOUND);
  for (size_t i = 0; name != nullptr && i < VariableCount(); ++i) {
    const VariableRecord& record = *GetVariableRecord(VariableAt(i));
    if (record.flags.efi || record.flags.name_value) continue;
    if (record.guid != guid || record.name != name) continue;
    found = VariableAt(i);
    if (context && record.handle == context->handle) break;
  }
  return found;
}

// A question without a store of its own, such as a link, is answered with the first buffer store
// of its form set: that is where its driver keeps what the link's forms show.
EngineVariable StoreMeantBy(const HiiContext& context) {
  const VariableRecord* own = GetVariableRecord(context.variable);
  if (own != nullptr && own->handle == context.handle) return context.variable;
  for (size_t i = 0; i < VariableCount(); ++i) {
    const VariableRecord& record = *GetVariableRecord(VariableAt(i));
    if (record.handle == context.handle && !record.flags.efi && !record.flags.name_value) {
      return VariableAt(i);
    }
  }
  return context.variable;
}

// The working entry in the size that the store's driver expects.
Bytes UnsavedBytes(EngineVariable variable) {
  Bytes bytes = GetCachedVariableCopy(variable).value_or(Bytes());
  if (const size_t size = GetVariableRecord(variable)->size; size != 0) bytes.resize(size);
  return bytes;
}

Result<std::u16string> CacheToConfigString(EngineVariable variable) {
  if (WorkingCache() == nullptr || WorkingCache()->Get(variable).empty()) {
    return Error(EFI_NOT_FOUND);
  }
  const Bytes bytes = UnsavedBytes(variable);
  std::u16string request;
  AppendOffsetWidth(request, 0, bytes.size());
  return HeaderlessConfig(request, bytes);
}

EFI_STATUS RetrieveStore(EngineVariable variable, size_t& size, char16_t* data) {
  const std::u16string config = TRY(CacheToConfigString(variable));
  const size_t needed = (config.size() + 1) * sizeof(char16_t);
  if (std::exchange(size, needed) < needed) return EFI_BUFFER_TOO_SMALL;
  std::copy_n(config.c_str(), config.size() + 1, data);
  return EFI_SUCCESS;
}

EFI_STATUS ChangeStore(EngineVariable variable, const char16_t* config) {
  if (config == nullptr) return EFI_INVALID_PARAMETER;
  if (WorkingCache() == nullptr) return EFI_NOT_READY;
  const Bytes before = UnsavedBytes(variable);
  Bytes bytes = before;
  TRY(SetVarstoreFromConfig(bytes, config));
  if (variable == EngineVariable::LegacyDevOrder &&
      !(Links().option_lists && Links().option_lists->ReselectLegacyGroup())) {
    return EFI_NOT_FOUND;
  }
  // An empty entry must not be loaded now: the driver may be calling from its ExtractConfig.
  if (CacheEntry& entry = (*WorkingCache())[variable]; entry.empty()) entry = bytes;
  // What a driver fills in by itself is its own; the defaults that it gives are the user's.
  if (!State().loading_defaults) FollowDriverChange(variable, before, bytes);
  return SetVariableBytes(variable, 0, bytes);
}

EFI_STATUS EFIAPI BrowserCallback(const EFI_FORM_BROWSER2_PROTOCOL* /*self*/, size_t* size,
                                  char16_t* data, bool retrieve, const Guid* guid,
                                  const char16_t* name) {
  if (!State().in_config_callback && !State().loading_defaults) return EFI_UNSUPPORTED;
  if (size == nullptr || (data == nullptr && *size != 0)) return EFI_INVALID_PARAMETER;

  const auto context = CurrentHiiContext();
  if (guid == nullptr && !context) return EFI_SUCCESS;
  const EngineVariable variable =
      guid != nullptr ? TRY(FindBufferStore(*guid, name)) : StoreMeantBy(*context);
  const VariableRecord* record = GetVariableRecord(variable);
  if (record == nullptr || variable == EngineVariable::Scratch) return EFI_NOT_FOUND;
  if (record->flags.efi) return EFI_INVALID_PARAMETER;
  if (record->flags.name_value) return EFI_UNSUPPORTED;
  return retrieve ? RetrieveStore(variable, *size, data) : ChangeStore(variable, data);
}

constexpr EFI_FORM_BROWSER2_PROTOCOL kFormBrowser{SendForm, BrowserCallback};

// Drivers take the first form browser that they find, so there must be only one.
class BrowserInstallation {
 public:
  BrowserInstallation() = default;
  BrowserInstallation(const BrowserInstallation&) = delete;
  BrowserInstallation& operator=(const BrowserInstallation&) = delete;
  ~BrowserInstallation() { Undo(); }

  EFI_STATUS Install(EFI_HANDLE handle) {
    RemoveOtherFormBrowser();
    auto installed = InstalledProtocol::Install(handle, &kFormBrowser);
    if (!installed) {
      Undo();
      return installed.status();
    }
    ours_ = *std::move(installed);
    return EFI_SUCCESS;
  }

 private:
  static constexpr const Guid* kGuid = &EFI_FORM_BROWSER2_PROTOCOL::kGuid;

  void RemoveOtherFormBrowser() {
    const std::vector<EFI_HANDLE> handles = HandlesWith(*kGuid);
    if (handles.empty()) return;
    auto* other = ProtocolOn<EFI_FORM_BROWSER2_PROTOCOL>(handles.front());
    if (IsError(Boot().UninstallProtocolInterface(handles.front(), kGuid, other))) return;
    other_ = other;
    // A handle ends with its last protocol.
    const std::vector<EFI_HANDLE> all = LocateHandles(nullptr);
    const bool survived = std::find(all.begin(), all.end(), handles.front()) != all.end();
    other_handle_ = survived ? handles.front() : nullptr;
  }

  void Undo() {
    ours_.Uninstall();
    if (other_ == nullptr) return;
    Boot().InstallProtocolInterface(&other_handle_, kGuid, EFI_NATIVE_INTERFACE,
                                    std::exchange(other_, nullptr));
  }

  InstalledProtocol ours_;
  EFI_FORM_BROWSER2_PROTOCOL* other_ = nullptr;
  EFI_HANDLE other_handle_ = nullptr;
};

}  // namespace

EFI_STATUS InstallFormBrowser(EFI_HANDLE handle) {
  return Resident<BrowserInstallation>().Install(handle);
}

EFI_STATUS SetBrowserData(ByteSpan block, const Guid& store_guid,
                          const std::u16string& store_name) {
  const auto* browser = TRY(Require<EFI_FORM_BROWSER2_PROTOCOL>());
  size_t size = 0;
  const auto exchange = [&](char16_t* data, bool retrieve) {
    return browser->BrowserCallback(browser, &size, data, retrieve, &store_guid,
                                    store_name.c_str());
  };
  if (const EFI_STATUS probe = exchange(nullptr, true); probe != EFI_BUFFER_TOO_SMALL) return probe;
  std::u16string current(size / sizeof(char16_t), u'\0');
  TRY(exchange(current.data(), true));

  std::u16string config = TRY(HeaderlessConfig(u"&" + StripConfigValues(current.c_str()), block));
  return exchange(config.data(), false);
}

}  // namespace engine
