#include "engine/browser/driver_health.h"

#include <array>
#include <vector>

#include "base/owners.h"
#include "base/resident.h"
#include "base/services.h"
#include "engine/hii/string_cache.h"
#include "engine/hii/strings.h"
#include "engine/links.h"
#include "engine/message_box.h"
#include "engine/model/form_set_database.h"
#include "engine/variables/variable_cache.h"
#include "generated/string_ids.h"
#include "platform/firmware/variables.h"
#include "platform/text/format.h"
#include "uefi/component_name2.h"

namespace engine {
namespace {

constexpr platform::VariableName kControllerCount{u"DrvHealthCtrlCnt",
                                                  Guid{"58279C2D-FB19-466E-B42E-CD437016DC25"}};
constexpr size_t kMaxMessages = 15;
constexpr std::array<std::u16string_view, 6> kDriverHealthStatusText{
    u"Healthy", u"Repair Required",    u"Configuration Required",
    u"Failed",  u"Reconnect Required", u"Reboot Required"};

struct ChosenDriver {
  EFI_HANDLE handle = nullptr;
  std::vector<DriverHealthNode> nodes;
};

ChosenDriver& Chosen() { return Resident<ChosenDriver>(); }

// Looked up for each use, as a reconnect may have replaced it.
Result<EFI_DRIVER_HEALTH_PROTOCOL*> ChosenProtocol() {
  return RequireOn<EFI_DRIVER_HEALTH_PROTOCOL>(Chosen().handle);
}

EFI_HANDLE NthDriver(size_t n) {
  const std::vector<EFI_HANDLE> drivers = HandlesWith<EFI_DRIVER_HEALTH_PROTOCOL>();
  return n < drivers.size() ? drivers[n] : nullptr;
}

Result<EFI_DRIVER_HEALTH_STATUS> AskStatus(EFI_DRIVER_HEALTH_PROTOCOL* health,
                                           EFI_HANDLE controller, EFI_HANDLE child) {
  EFI_DRIVER_HEALTH_STATUS status = EfiDriverHealthStatusHealthy;
  TRY(health->GetHealthStatus(health, controller, child, &status, nullptr, nullptr));
  return status;
}

std::u16string HealthLine(const std::u16string& name, EFI_DRIVER_HEALTH_STATUS status) {
  if (status >= kDriverHealthStatusText.size()) return name;
  return platform::WideSPrint(u"%s     %s", name, kDriverHealthStatusText[status]);
}

// Runs `ask(names, language, &name)` in the first language of the driver's component names.
template <typename Ask>
std::optional<std::u16string> AskName(EFI_HANDLE driver, Ask ask) {
  auto* names = ProtocolOn<EFI_COMPONENT_NAME2_PROTOCOL>(driver);
  if (names == nullptr || names->SupportedLanguages == nullptr) return std::nullopt;
  const std::string_view languages = names->SupportedLanguages;
  const std::string first(languages.substr(0, languages.find(';')));
  const char16_t* name = nullptr;
  if (IsError(ask(names, first.c_str(), &name)) || name == nullptr) return std::nullopt;
  return name;
}

uintptr_t Number(EFI_HANDLE handle) { return reinterpret_cast<uintptr_t>(handle); }

std::u16string DriverName(EFI_HANDLE driver) {
  auto name = AskName(driver, [](auto* names, const char* language, const char16_t** text) {
    return names->GetDriverName(names, language, text);
  });
  if (!name && Links().option_lists) name = Links().option_lists->DescribeDevicePath(driver);
  return name ? *name : platform::WideSPrint(u"Driver At Handle %x", Number(driver));
}

std::u16string ControllerName(const DriverHealthNode& node) {
  const auto name =
      AskName(Chosen().handle, [&](auto* names, const char* language, const char16_t** text) {
        return names->GetControllerName(names, node.controller, node.child, language, text);
      });
  if (name) return *name;
  return platform::WideSPrint(u"Controller %x Child %x", Number(node.controller),
                              Number(node.child));
}

// Nothing tells which handles a driver regards as children, so it is asked about every pair.
std::vector<DriverHealthNode> BuildControllerHealthList(EFI_DRIVER_HEALTH_PROTOCOL* health) {
  std::vector<DriverHealthNode> nodes;
  const auto add_if_managed = [&](EFI_HANDLE controller, EFI_HANDLE child) {
    if (const auto status = AskStatus(health, controller, child)) {
      nodes.push_back({controller, child, *status});
    }
  };
  const std::vector<EFI_HANDLE> handles = LocateHandles(nullptr);
  for (EFI_HANDLE controller : handles) {
    add_if_managed(controller, nullptr);
    for (EFI_HANDLE child : handles) add_if_managed(controller, child);
  }
  return nodes;
}

struct HealthReport {
  std::u16string messages;
  EFI_HII_HANDLE form = nullptr;
};

// Also brings the node's status up to date.
Result<HealthReport> AskReport(DriverHealthNode& node) {
  auto* health = TRY(ChosenProtocol());
  HealthReport report;
  EFI_DRIVER_HEALTH_HII_MESSAGE* list = nullptr;
  TRY(health->GetHealthStatus(health, node.controller, node.child, &node.status, &list,
                              &report.form));
  // The driver may have written its messages just now.
  ForgetHiiStrings();
  const PoolPtr<EFI_DRIVER_HEALTH_HII_MESSAGE> owner(list);
  for (size_t i = 0; list != nullptr && i < kMaxMessages && list[i].HiiHandle != nullptr; ++i) {
    if (const auto text = GetHiiString(list[i].HiiHandle, list[i].StringId)) {
      report.messages += *text + u'\n';
    }
  }
  return report;
}

Result<uint8_t> ShowHealthBox(const std::u16string& text, BoxType type) {
  return ShowPostMessageBox(GetEngineString(StringId::DriverHealth), text, type);
}

EFI_STATUS ShowHealthMessages(const HealthReport& report) {
  return report.messages.empty() ? EFI_SUCCESS
                                 : ShowHealthBox(report.messages, BoxType::Ok).status();
}

bool Confirm(StringId question) {
  return ShowHealthBox(GetEngineString(question), BoxType::OkCancel).value_or(kNoChoice) ==
         kChoiceOk;
}

void LinkToForm(ControlRecord& control, EFI_HII_HANDLE form) {
  for (const Ref<PageRecord>& page : AllPages()) {
    if (!page->InUse() || page->handle != form) continue;
    control.destination_page = page->index;
    page->flags.not_top_level = false;
    page->parent = control.page;
    if (Links().text_browser) Links().text_browser->RebuildAndShowPage(page->index);
    return;
  }
}

EFI_STATUS Repair(const DriverHealthNode& node) {
  auto* health = TRY(ChosenProtocol());
  const EFI_STATUS status = health->Repair(health, node.controller, node.child, nullptr);
  ForgetHiiStrings();
  return status;
}

void Reconnect(EFI_HANDLE controller) {
  Boot().DisconnectController(controller, nullptr, nullptr);
  Boot().ConnectController(controller, nullptr, nullptr, true);
}

void RepairAllAndReboot() {
  for (const DriverHealthNode& node : std::exchange(Chosen().nodes, {})) {
    if (node.status == EfiDriverHealthStatusRepairRequired) Repair(node);
  }
  Runtime().ResetSystem(EfiResetCold, EFI_SUCCESS, 0, nullptr);
}

EFI_STATUS Report(DriverHealthNode& node) { return ShowHealthMessages(TRY(AskReport(node))); }

EFI_STATUS Configure(ControlRecord& control, DriverHealthNode& node) {
  const HealthReport report = TRY(AskReport(node));
  if (report.form == nullptr) return EFI_NOT_FOUND;
  TRY(ShowHealthMessages(report));
  LinkToForm(control, report.form);
  return EFI_SUCCESS;
}

EFI_STATUS RepairAndReport(ControlRecord& control, DriverHealthNode& node) {
  TRY(Repair(node));
  const HealthReport report = TRY(AskReport(node));
  TRY(ShowHealthMessages(report));
  if (node.status == EfiDriverHealthStatusConfigurationRequired) LinkToForm(control, report.form);
  return EFI_SUCCESS;
}

}  // namespace

std::optional<std::u16string> GetDriverHealthLine(size_t driver) {
  EFI_HANDLE handle = NthDriver(driver);
  if (handle == nullptr) return std::nullopt;
  const auto status = AskStatus(ProtocolOn<EFI_DRIVER_HEALTH_PROTOCOL>(handle), nullptr, nullptr);
  return status ? HealthLine(DriverName(handle), *status) : DriverName(handle);
}

EFI_STATUS RebuildDriverHealthList(size_t driver) {
  Chosen() = {NthDriver(driver), {}};
  if (const auto health = ChosenProtocol()) Chosen().nodes = BuildControllerHealthList(*health);
  const uint64_t count = Chosen().nodes.size();
  TRY(platform::WriteVariableAs(kControllerCount, platform::kVolatileVariable, count));
  RefreshCachedVariable(EngineVariable::DriverHealthControllerCount);
  return EFI_SUCCESS;
}

std::optional<std::u16string> GetControllerHealthLine(size_t node) {
  const auto health = ChosenProtocol();
  if (!health || node >= Chosen().nodes.size()) return std::nullopt;
  DriverHealthNode& entry = Chosen().nodes[node];
  const auto status = AskStatus(*health, entry.controller, entry.child);
  if (!status) return std::nullopt;
  entry.status = *status;
  return HealthLine(ControllerName(entry), entry.status);
}

void RunDriverHealthAction(ControlRecord& control, size_t node) {
  if (Locate<POST_MANAGER_PROTOCOL>() == nullptr || node >= Chosen().nodes.size()) return;
  DriverHealthNode& entry = Chosen().nodes[node];
  switch (entry.status) {
    case EfiDriverHealthStatusHealthy:
    case EfiDriverHealthStatusFailed:
      Report(entry);
      break;
    case EfiDriverHealthStatusRepairRequired:
      RepairAndReport(control, entry);
      break;
    case EfiDriverHealthStatusConfigurationRequired:
      Configure(control, entry);
      break;
    case EfiDriverHealthStatusReconnectRequired:
      if (Confirm(StringId::ReconnectControllerQuestion)) Reconnect(entry.controller);
      break;
    case EfiDriverHealthStatusRebootRequired:
      if (Confirm(StringId::RebootSystemQuestion)) RepairAllAndReboot();
      break;
  }
}

}  // namespace engine
