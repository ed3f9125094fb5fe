#include "utilities/profiles/settings_text.h"

#include <algorithm>
#include <optional>

#include "base/services.h"
#include "engine/hii/strings.h"
#include "engine/ifr/fields.h"
#include "engine/model/board_forms.h"
#include "engine/model/control_state.h"
#include "engine/model/control_value.h"
#include "engine/model/form_set_database.h"
#include "engine/model/options.h"
#include "engine/model/special_conditions.h"
#include "engine/variables/question_value.h"
#include "frontend/review/change_list.h"
#include "platform/text/format.h"
#include "platform/text/strings.h"
#include "textui/text/colour_escape.h"

namespace utilities {
namespace {

using engine::ControlRecord;
using engine::ControlType;
using platform::WideSPrint;

constexpr size_t kMaxLineLength = 99;
constexpr char16_t kLineEnd[] = u"\r\n";

// The forms that hold information, tools or secrets in place of settings.
constexpr uint16_t kUnlistedForms[] = {10005, 10022, 10023, 10024, 10025, 10026, 10027,
                                       10039, 10074, 10075, 10254, 10270, 10350, 10491};

bool IsListed(const engine::PageRecord& page) {
  return page.InUse() && page.form_id != 0 && !page.flags.not_top_level &&
         page.form_set.guid == engine::kBoardFormSetGuid &&
         std::find(std::begin(kUnlistedForms), std::end(kUnlistedForms), page.form_id) ==
             std::end(kUnlistedForms);
}

bool IsListed(const ControlRecord& control) {
  const engine::ControlState state = engine::GetControlState(control);
  return (state == engine::ControlState::Normal || state == engine::ControlState::GreyedOut) &&
         engine::GetConditionValue(control) == engine::kNoConditionValue;
}

std::u16string OptionText(const ControlRecord& control) {
  const engine::OptionList list = engine::GetOptionList(control);
  if (list.options.empty()) return {};
  std::vector<uint64_t> values;
  values.reserve(list.options.size());
  for (const engine::Option& option : list.options) values.push_back(option.value);
  const engine::Option& chosen = list.options[frontend::FindOptionIndexOfValue(control, values)];
  return textui::StripEscapeSequences(engine::GetHiiString(list.handle, chosen.text).value_or(u""));
}

std::u16string NumberText(const ControlRecord& control) {
  const uint64_t value =
      engine::GetQuestionNumber(control.variable, control.offset, engine::GetStorageWidth(control))
          .value_or(0);
  const bool is_hex =
      engine::GetNumberFormat(control.opcode()) == engine::NumberFormat::Hexadecimal;
  return WideSPrint(is_hex ? u"%lx" : u"%ld", value);
}

std::u16string StringText(const ControlRecord& control) {
  Bytes stored(engine::GetStorageWidth(control));
  engine::GetQuestionValue(control.variable, control.offset, stored);
  return platform::Ucs2Field(stored);
}

// Nothing for a control that is no setting.
std::optional<std::u16string> ValueText(const ControlRecord& control) {
  switch (control.type) {
    case ControlType::OneOf:
    case ControlType::Checkbox:
      return OptionText(control);
    case ControlType::Numeric:
      return NumberText(control);
    case ControlType::String:
      return StringText(control);
    default:
      return std::nullopt;
  }
}

std::u16string TimeStamp() {
  EFI_TIME now{};
  Runtime().GetTime(&now, nullptr);
  return WideSPrint(u"[%02d/%02d/%02d %02d:%02d:%02d]", now.Year, now.Month, now.Day, now.Hour,
                    now.Minute, now.Second);
}

}  // namespace

std::u16string BuildChangedSettingsText() {
  std::u16string lines;
  for (const Ref<engine::PageRecord>& page : engine::AllPages()) {
    if (!IsListed(*page)) continue;
    for (const ControlRecord& control : page->controls) {
      const auto value = IsListed(control) ? ValueText(control) : std::nullopt;
      if (!value) continue;
      const auto prompt = engine::GetHiiString(control.handle, control.prompt).value_or(u"");
      lines += WideSPrint(u"%s [%s]", platform::Trim(prompt), *value).substr(0, kMaxLineLength);
      lines += kLineEnd;
    }
  }
  return lines.empty() ? lines : u'\uFEFF' + TimeStamp() + kLineEnd + lines;
}

}  // namespace utilities
