#include "engine/variables/special_options.h"

#include <algorithm>
#include <string>
#include <vector>

#include "base/byte_reader.h"
#include "base/resident.h"
#include "engine/hii/languages.h"
#include "engine/hii/strings.h"
#include "engine/ifr/fields.h"
#include "engine/links.h"
#include "engine/model/control_editing.h"
#include "engine/model/form_strings.h"
#include "engine/model/options.h"
#include "engine/state.h"
#include "engine/variables/legacy_order.h"
#include "engine/variables/variable_cache.h"
#include "generated/string_ids.h"

namespace engine {
namespace {

// An option's name, held by setup under an id of the form set's list: rows that were built before
// an option was renamed or deleted keep the ids of the names that they show.
EFI_STRING_ID GetOptionStringId(OptionListKind kind, EFI_HII_HANDLE handle, size_t position) {
  if (!Links().option_lists) return kNoString;
  return InternString(handle, Links().option_lists->OptionName(kind, position));
}

void SetOptionsAndDisabled(ControlRecord& control, std::vector<Option> options,
                           std::optional<size_t> current, uint16_t marker) {
  const std::u16string disabled = GetEngineString(StringId::Disabled);
  options.push_back({InternString(control.handle, disabled), marker});
  ReplaceOptions(control, options, current);
  control.help = GetHelpStringId(control.opcode());
}

void BuildLoadOptionOptions(OptionListKind kind, ControlRecord& control, size_t current) {
  const OptionListsLink* lists = Links().option_lists.get();
  if (lists == nullptr) return;
  const std::vector<ListedOption> listed = lists->Options(kind);
  std::vector<Option> options;
  std::optional<size_t> marked;
  for (size_t position = 0; position < listed.size(); ++position) {
    if (listed[position].hidden) continue;
    if (position == current) marked = options.size();
    options.push_back({GetOptionStringId(kind, control.handle, position), listed[position].number});
  }
  SetOptionsAndDisabled(control, std::move(options), marked, lists->DisabledMarker(kind));
}

// A form's string copied into the driver's own, with its text in each language: one own id for
// each string of each form set, so that changing the language adds none.
struct OwnCopy {
  EFI_HII_HANDLE handle;
  EFI_STRING_ID id;
  EFI_STRING_ID own;
};
struct OwnCopies {
  std::vector<OwnCopy> copies;
};

EFI_STRING_ID CopyToOwnStrings(EFI_HII_HANDLE handle, EFI_STRING_ID id) {
  std::vector<OwnCopy>& copies = Resident<OwnCopies>().copies;
  auto copy = std::find_if(copies.begin(), copies.end(), [&](const OwnCopy& known) {
    return known.handle == handle && known.id == id;
  });
  if (copy == copies.end()) {
    // Added with a text that most languages share, so that few of them need setting below.
    const EFI_STRING_ID own =
        AddStringAllLanguages(OwnStrings(), GetHiiString(handle, id).value_or(u""));
    if (own == kNoString) return kNoString;
    copy = copies.insert(copies.end(), {handle, id, own});
  }
  const std::string languages = GetSupportedLanguages(OwnStrings());
  for (const std::string_view language : SplitLanguages(languages)) {
    SetHiiString(OwnStrings(), copy->own, language,
                 GetHiiString(handle, id, language).value_or(u""));
  }
  return copy->own;
}

std::optional<ListedLegacyGroup> CurrentLegacyGroup() {
  return Links().option_lists ? Links().option_lists->CurrentLegacyGroup() : std::nullopt;
}

uint16_t DisabledDeviceMarker() {
  return Links().option_lists->DisabledMarker(OptionListKind::Boot);
}

}  // namespace

void BuildLanguageOptions(ControlRecord& control) {
  std::vector<Option> options;
  for (LanguageEntry& language : LanguageList()) {
    language.name_id =
        SetStringAllLanguages(State().hii_handle, language.name_id, language.display_name);
    options.push_back({language.name_id, options.size()});
  }
  ReplaceOptions(control, options);
  SetControlPrompt(control, CopyToOwnStrings(control.handle, GetPromptStringId(control.opcode())));
  SetControlHelp(control, CopyToOwnStrings(control.handle, control.help));
  control.handle = State().hii_handle;
}

void BuildBootOptionOptions(ControlRecord& control, size_t current) {
  BuildLoadOptionOptions(OptionListKind::Boot, control, current);
}

void BuildDriverOptionOptions(ControlRecord& control, size_t current) {
  BuildLoadOptionOptions(OptionListKind::Driver, control, current);
}

void BuildLegacyDeviceOptions(ControlRecord& control, size_t current) {
  const auto group = CurrentLegacyGroup();
  if (!group) return;
  if (control.opcode().code() == IfrOp::OneOf) {
    const size_t offset = control.offset + group->offset + sizeof(LegacyGroupHeader);
    SetControlOffset(control, static_cast<uint16_t>(offset));
  }
  std::vector<Option> options;
  for (const ListedLegacyGroup::Device& device : group->devices) {
    options.push_back({InternString(control.handle, device.name), device.bbs_index});
  }
  const auto marked = current < options.size() ? std::optional(current) : std::nullopt;
  SetOptionsAndDisabled(control, std::move(options), marked, DisabledDeviceMarker());
}

EFI_STRING_ID GetBootOptionStringId(EFI_HII_HANDLE handle, size_t position) {
  return GetOptionStringId(OptionListKind::Boot, handle, position);
}

EFI_STRING_ID GetDriverOptionStringId(EFI_HII_HANDLE handle, size_t position) {
  return GetOptionStringId(OptionListKind::Driver, handle, position);
}

std::optional<uint16_t> GetNeighbourLegacyDevice(const ControlRecord& control, Neighbour side) {
  const auto group = CurrentLegacyGroup();
  const auto order = ReadEngineVariableCached(EngineVariable::LegacyDevOrder);
  if (!group || !order) return std::nullopt;
  const size_t first = group->offset + sizeof(LegacyGroupHeader);
  if (first > order->size() || control.offset < first) return std::nullopt;

  const std::vector<uint16_t> devices = ReadArray<uint16_t>(ByteSpan(*order).subspan(first));
  const size_t count = std::min(devices.size(), group->devices.size());
  const size_t place = (control.offset - first) / sizeof(uint16_t);
  if (place >= count) return std::nullopt;

  const uint16_t marker = DisabledDeviceMarker();
  if (devices[place] == marker) return marker;
  if (side == Neighbour::Previous) return devices[place == 0 ? 0 : place - 1];
  return place + 1 < count && devices[place + 1] != marker ? devices[place + 1] : devices[place];
}

}  // namespace engine
