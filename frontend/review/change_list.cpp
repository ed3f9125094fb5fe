#include "frontend/review/change_list.h"

#include <algorithm>

#include "engine/hii/languages.h"
#include "engine/hii/strings.h"
#include "engine/ifr/fields.h"
#include "engine/model/control_state.h"
#include "engine/model/control_value.h"
#include "engine/model/form_set_database.h"
#include "engine/model/options.h"
#include "engine/model/special_conditions.h"
#include "engine/variables/question_value.h"
#include "engine/variables/variable_cache.h"
#include "frontend/bridge/answers.h"
#include "frontend/session/setup_start.h"
#include "gui/widgets/option_markup.h"
#include "gui/widgets/value_text.h"
#include "platform/text/format.h"
#include "platform/text/strings.h"
#include "textui/text/colour_escape.h"

namespace frontend {
namespace {

using engine::ControlRecord;
using engine::ControlType;

constexpr size_t kLongestLine = 99;

constexpr Guid kSecondBoardFormSet{"B04535E3-3004-4946-9EB7-149428983053"};
// Tracked although it has no tab.
constexpr uint16_t kTrackedRootForm = 0x7000;
// Their questions hold readings and the state of tools, not settings.
constexpr uint16_t kUntrackedForms[] = {0,     10005, 10022, 10023, 10024, 10025,
                                        10039, 10074, 10075, 10254, 10270, 10350};

struct ValueTexts {
  std::u16string before;
  std::u16string after;
};

bool IsBoardFormSet(const Guid& form_set) {
  return form_set == engine::kBoardFormSetGuid || form_set == kSecondBoardFormSet;
}

// Of the board's own pages only those that hold settings count. Other drivers' forms hold
// settings on any page, sub-forms included, and the save stores them all alike.
bool IsTracked(const engine::PageRecord& page) {
  if (!page.InUse() || page.form_id == 0) return false;
  if (!IsBoardFormSet(page.form_set.guid)) return true;
  return (!page.flags.not_top_level || page.form_id == kTrackedRootForm) &&
         std::find(std::begin(kUntrackedForms), std::end(kUntrackedForms), page.form_id) ==
             std::end(kUntrackedForms);
}

// A driver may fill in a read-only field of its own form, which the user did not change.
bool HoldsSetting(const engine::PageRecord& page, const ControlRecord& control) {
  const ControlType type = control.type;
  return control.HasStorage() &&
         (type == ControlType::OneOf || type == ControlType::Checkbox ||
          type == ControlType::Numeric || type == ControlType::String) &&
         (IsBoardFormSet(page.form_set.guid) || !control.flags.read_only);
}

bool IsListed(const ControlRecord& control) {
  if (!control.condition()) return true;
  const engine::ControlState state = engine::GetControlState(control);
  return (state == engine::ControlState::Normal || state == engine::ControlState::GreyedOut) &&
         engine::GetConditionValue(control) == engine::kNoConditionValue;
}

Bytes AnswerNow(const ControlRecord& control) {
  Bytes answer(engine::GetStorageWidth(control));
  engine::GetQuestionValue(control.variable, control.offset, answer);
  return answer;
}

// The language is stored as its code, but its question deals in positions.
uint64_t PositionOfLanguage(ByteSpan stored) {
  const std::string code = platform::AsciiField(stored);
  const std::vector<engine::LanguageEntry>& languages = engine::LanguageList();
  for (size_t position = 0; position < languages.size(); ++position) {
    if (languages[position].code == code) return position;
  }
  return 0;
}

// Nothing for a variable that the snapshot does not have.
std::optional<Bytes> AnswerAtEntry(const ControlRecord& control) {
  const ByteSpan stored = FrontEndSnapshot().Get(control.variable);
  if (stored.empty()) return std::nullopt;
  Bytes answer = control.variable == engine::EngineVariable::PlatformLang
                     ? Copy(BytesOf(PositionOfLanguage(stored)))
                     : Copy(stored.subspan(std::min<size_t>(control.offset, stored.size())));
  answer.resize(engine::GetStorageWidth(control));
  return answer;
}

uint64_t NumberIn(ByteSpan answer) {
  uint64_t number = 0;
  std::copy_n(answer.begin(), std::min(answer.size(), sizeof number),
              reinterpret_cast<uint8_t*>(&number));
  return number;
}

size_t IndexOfValue(std::span<const uint64_t> values, uint64_t value) {
  const auto found = std::find(values.begin(), values.end(), value);
  return found != values.end() ? found - values.begin() : 0;
}

std::u16string OptionText(const engine::OptionList& list, size_t index) {
  if (index >= list.options.size() || list.options[index].text == engine::kNoString) return {};
  std::u16string text = engine::GetHiiString(list.handle, list.options[index].text).value_or(u"");
  const auto coloured = gui::ParseColouredOption(text);
  return coloured ? std::u16string(coloured->text) : text;
}

ValueTexts DescribeChoices(const ControlRecord& control, uint64_t before) {
  const engine::OptionList list = engine::GetOptionList(control);
  std::vector<uint64_t> values;
  for (const engine::Option& option : list.options) values.push_back(option.value);
  return {OptionText(list, IndexOfValue(values, before)),
          OptionText(list, FindOptionIndexOfValue(control, values))};
}

ValueTexts Describe(const ControlRecord& control, ByteSpan before, ByteSpan after) {
  switch (control.type) {
    case ControlType::Numeric:
      return {FormatNumberText(control, NumberIn(before)),
              FormatNumberText(control, NumberIn(after))};
    case ControlType::String:
      return {platform::Ucs2Field(before), platform::Ucs2Field(after)};
    default:
      return DescribeChoices(control, NumberIn(before));
  }
}

// The bytes are compared first, as conditions and texts cost far more.
std::optional<std::u16string> ChangeLineOf(const engine::PageRecord& page,
                                           const ControlRecord& control) {
  if (!HoldsSetting(page, control)) return std::nullopt;
  const std::optional<Bytes> before = AnswerAtEntry(control);
  const Bytes after = AnswerNow(control);
  if (!before || *before == after || !IsListed(control)) return std::nullopt;

  const ValueTexts change = Describe(control, *before, after);
  if (change.before == change.after) return std::nullopt;
  return platform::WideSPrint(u"%s [%s]->[%s]", TrimLeadingSpaces(GetPromptText(control)),
                              textui::StripEscapeSequences(change.before),
                              textui::StripEscapeSequences(change.after))
      .substr(0, kLongestLine);
}

}  // namespace

std::vector<Change> FindChanges() {
  std::vector<Change> changes;
  for (const Ref<engine::PageRecord>& page : engine::AllPages()) {
    if (!IsTracked(*page)) continue;
    for (const ControlRecord& control : page->controls) {
      std::optional<std::u16string> line = ChangeLineOf(*page, control);
      if (!line || std::ranges::any_of(changes, [&](const Change& c) { return c.line == *line; })) {
        continue;
      }
      changes.push_back({std::move(*line), control.variable, IsBoardFormSet(page->form_set.guid)});
    }
  }
  return changes;
}

ChangeLines BuildChangeList() {
  ChangeLines lines;
  for (Change& change : FindChanges()) lines.push_back(std::move(change.line));
  return lines;
}

// A driver that refused its store still holds its old answers, while the working cache keeps the
// user's; a store that was taken has been read back since.
ChangeLines StoredChanges(std::span<const Change> changes) {
  ChangeLines lines;
  for (const Change& change : changes) {
    if (change.on_board_form || engine::IsUnchangedSinceRead(change.variable)) {
      lines.push_back(change.line);
    }
  }
  return lines;
}

std::u16string TrimLeadingSpaces(std::u16string text) {
  text.erase(0, text.find_first_not_of(u' '));
  return text;
}

size_t FindOptionIndexOfValue(const ControlRecord& control, std::span<const uint64_t> values) {
  const auto answer =
      engine::GetQuestionNumber(control.variable, control.offset, engine::GetStorageWidth(control));
  return answer ? IndexOfValue(values, *answer) : 0;
}

std::u16string FormatNumberText(const ControlRecord& control, uint64_t value) {
  const auto display = static_cast<gui::NumericDisplay>(engine::GetNumberFormat(control.opcode()));
  return gui::NumberToText(value, GetAnswerKind(control), display);
}

}  // namespace frontend
