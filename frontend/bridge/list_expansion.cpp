#include "frontend/bridge/list_expansion.h"

#include <algorithm>

#include "boot/options/boot_entries.h"
#include "boot/options/option_list.h"
#include "boot/security/drive_security.h"
#include "engine/browser/callbacks.h"
#include "engine/browser/driver_health.h"
#include "engine/hii/strings.h"
#include "engine/model/control_editing.h"
#include "engine/model/dynamic_form_sets.h"
#include "engine/model/form_set_database.h"
#include "engine/model/special_conditions.h"
#include "engine/variables/question_value.h"
#include "engine/variables/special_options.h"
#include "engine/variables/variable_cache.h"
#include "frontend/bridge/page_records.h"
#include "generated/string_ids.h"
#include "platform/text/format.h"
#include "protocols/form_list_variable.h"

namespace frontend {
namespace {

using engine::ControlRecord;
using engine::EngineVariable;
using engine::ListRole;
using engine::PageRecord;
using engine::SpecialCondition;

// The count comes from a variable that any driver can write.
constexpr size_t kMaxListEntries = 1024;

size_t CountEntries(const SpecialCondition& list) {
  if (list.variable == EngineVariable::PlatformLangCodes) return 1;
  if (list.variable == EngineVariable::FormList) engine::RefreshCachedVariable(list.variable);
  const auto count = engine::GetQuestionNumber(list.variable, 0, sizeof(uint16_t));
  return std::min<size_t>(count.value_or(0), kMaxListEntries);
}

bool IsHiddenIn(const boot::OptionList& options, size_t position) {
  return position >= options.size() || options[position].hidden();
}

// The questions that add and delete options are about hidden ones too.
bool EditsOptionList(const ControlRecord& control) {
  return control.variable == EngineVariable::DeleteBootOption ||
         control.variable == EngineVariable::AddBootOption ||
         control.variable == EngineVariable::DeleteDriverOption ||
         control.variable == EngineVariable::AddDriverOption;
}

bool IsLeftOut(const ControlRecord& control, EngineVariable list, size_t entry) {
  const bool is_boot_list =
      list == EngineVariable::BootOptionCount || list == EngineVariable::BootEntryCount;
  if (is_boot_list && control.type != engine::ControlType::OneOf &&
      boot::IsBootEntryDisabled(entry)) {
    return true;
  }
  if (EditsOptionList(control)) return false;
  switch (list) {
    case EngineVariable::BootOptionCount:
      return IsHiddenIn(boot::BootOptionList(), entry);
    case EngineVariable::BootEntryCount:
      return !boot::GetBootEntryName(entry);
    case EngineVariable::DriverOptionCount:
      return IsHiddenIn(boot::DriverOptionList(), entry);
    default:
      return false;
  }
}

void SetPrompt(ControlRecord& control, const std::optional<std::u16string>& text) {
  if (text) engine::SetControlPrompt(control, engine::InternString(control.handle, *text));
}

// The prompt is the form's, so it is no format: only its "%d" is filled in.
void NumberPrompt(ControlRecord& control, size_t number) {
  constexpr std::u16string_view kField = u"%d";
  std::u16string text = engine::GetHiiString(control.handle, control.prompt).value_or(u" ");
  const size_t at = text.find(kField);
  if (at == std::u16string::npos) return;
  SetPrompt(control, text.replace(at, kField.size(), platform::WideSPrint(kField, number)));
}

// One place of an order, or the language.
void MakeChoice(ControlRecord& control, ListRole role, size_t place) {
  NumberPrompt(control, place + 1);
  engine::SetControlOffset(control, place * sizeof(uint16_t));
  if (role == ListRole::BootOptions && control.variable == EngineVariable::BootOrder) {
    engine::BuildBootOptionOptions(control, place);
  } else if (role == ListRole::DriverOptions && control.variable == EngineVariable::DriverOrder) {
    engine::BuildDriverOptionOptions(control, place);
  } else if (role == ListRole::LegacyGroups) {
    engine::BuildLegacyDeviceOptions(control, place);
  } else if (role == ListRole::Languages) {
    engine::BuildLanguageOptions(control);
  }
}

StringId PrioritiesTitle(BbsType type) {
  switch (type) {
    case BbsType::Floppy:
      return StringId::FloppyDrivePriorities;
    case BbsType::HardDisk:
      return StringId::HardDrivePriorities;
    case BbsType::CdRom:
      return StringId::OpticalDrivePriorities;
    case BbsType::Pcmcia:
      return StringId::PcmciaDevicePriorities;
    case BbsType::Usb:
      return StringId::UsbDevicePriorities;
    case BbsType::EmbeddedNetwork:
      return StringId::NetworkDevicePriorities;
    case BbsType::Bev:
      return StringId::BevDevicePriorities;
  }
  return StringId::UnknownDevicePriorities;
}

std::optional<std::u16string> LegacyGroupName(size_t group) {
  for (const boot::BootOption& option : boot::BootOptionList()) {
    if (!option.legacy() || option.hidden() || group-- != 0) continue;
    if (option.bbs_type() == BbsType::HardDisk && option.description == u"USB") {
      return option.description;
    }
    return engine::GetEngineString(PrioritiesTitle(option.bbs_type()));
  }
  return std::nullopt;
}

std::optional<std::u16string> DriveName(size_t drive) {
  if (boot::GetDriveRecord(drive) == nullptr) return std::nullopt;
  return engine::GetHiiString(engine::OwnStrings(), boot::RefreshHddSecurityVariable(drive));
}

void NameFromFormList(ControlRecord& control, size_t entry) {
  const Bytes list = engine::ReadEngineVariableCached(EngineVariable::FormList).value_or(Bytes());
  const auto listed =
      ReadAt<FormListEntry>(list, sizeof(FormListHeader) + entry * sizeof(FormListEntry));
  if (!listed) return;
  engine::SetControlPrompt(control, listed->prompt);
  engine::SetControlHelp(control, listed->help);
  control.handle = listed->strings;
}

// The first root form of each form set: the others are reached through links that their driver
// adds later.
std::vector<Ref<PageRecord>> DriverRootPages() {
  std::vector<Ref<PageRecord>> roots;
  for (const Ref<PageRecord>& page : engine::AllPages()) {
    const auto is_sibling = [&](const Ref<PageRecord>& root) {
      return root->handle == page->handle;
    };
    if (page->InUse() && page->flags.driver_page &&
        std::none_of(roots.begin(), roots.end(), is_sibling)) {
      roots.push_back(page);
    }
  }
  return roots;
}

bool LinkToDriverPage(ControlRecord& control, size_t entry) {
  const std::vector<Ref<PageRecord>> roots = DriverRootPages();
  if (entry >= roots.size()) return false;
  const PageRecord& page = *roots[entry];
  SetPrompt(control, GetPageTitle(page));
  if (const auto strings = engine::GetFormSetTitleHelp(page.handle)) {
    if (const auto help = engine::GetHiiString(page.handle, strings->help)) {
      engine::SetControlHelp(control, engine::InternString(control.handle, *help));
    }
  }
  control.destination_page = page.index;
  return true;
}

// False when the list has no such entry after all.
bool NameDynamicControl(ControlRecord& control, ListRole role, size_t entry) {
  switch (role) {
    case ListRole::BootOptions:
      SetPrompt(control, boot::GetBootEntryName(entry));
      break;
    case ListRole::FormList:
      NameFromFormList(control, entry);
      break;
    case ListRole::LegacyGroups:
      SetPrompt(control, LegacyGroupName(entry));
      break;
    case ListRole::Drives:
      SetPrompt(control, DriveName(entry));
      break;
    case ListRole::DriverPages:
      return LinkToDriverPage(control, entry);
    case ListRole::HealthDrivers:
      SetPrompt(control, engine::GetDriverHealthLine(entry));
      break;
    case ListRole::HealthControllers:
      SetPrompt(control, engine::GetControllerHealthLine(entry));
      break;
    default:
      break;
  }
  return true;
}

bool ListsDriverPages(const ControlRecord& control) {
  const auto condition = engine::FindConditionVarstore(control);
  return condition && condition->value == engine::kListTemplateValue &&
         condition->list->role == ListRole::DriverPages;
}

}  // namespace

bool IsListTemplate(const ControlRecord& control) {
  return engine::GetConditionValue(control) == engine::kListTemplateValue;
}

std::vector<ControlRecord> ExpandDynamicControl(const ControlRecord& list_template) {
  const auto source = engine::FindSpecialOptionSource(list_template);
  if (!source || !list_template.opcode()) return {};
  if (source->list->notifies_before_expansion) {
    engine::NotifyQuestionChanged(list_template.handle, engine::kNoConditionValue,
                                  reinterpret_cast<uintptr_t>(source->list));
  }
  const bool is_choice = list_template.type == engine::ControlType::OneOf;
  std::vector<ControlRecord> copies;
  for (size_t entry = 0, count = CountEntries(*source); entry < count; ++entry) {
    if (IsLeftOut(list_template, source->variable, entry)) continue;
    ControlRecord copy = list_template;
    copy.sub_key = entry;
    // Choices are the places of an order, which close up over the entries left out.
    engine::SetConditionValue(copy, is_choice ? copies.size() : entry);
    if (is_choice) {
      MakeChoice(copy, source->list->role, copies.size());
    } else if (!NameDynamicControl(copy, source->list->role, entry)) {
      continue;
    }
    copies.push_back(std::move(copy));
  }
  return copies;
}

std::vector<ControlRecord> ExpandControls(const PageRecord& page) {
  std::vector<ControlRecord> controls;
  controls.reserve(page.controls.size());
  for (const ControlRecord& control : page.controls) {
    if (!IsListTemplate(control)) {
      controls.push_back(control);
      continue;
    }
    for (ControlRecord& copy : ExpandDynamicControl(control)) controls.push_back(std::move(copy));
  }
  return controls;
}

void AdoptDriverPages() {
  const std::vector<Ref<PageRecord>> pages = engine::AllPages();
  const auto lister = std::find_if(pages.begin(), pages.end(), [](const Ref<PageRecord>& page) {
    return page->InUse() &&
           std::any_of(page->controls.begin(), page->controls.end(), ListsDriverPages);
  });
  if (lister == pages.end()) return;
  engine::Selection().designated_parent_page = (*lister)->index;
  for (const Ref<PageRecord>& page : pages) {
    if (page->flags.driver_page && page->parent == engine::kMainPage && page != *lister) {
      page->parent = (*lister)->index;
    }
  }
}

}  // namespace frontend
