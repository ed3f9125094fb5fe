#include "frontend/review/change_list.h"

#include <algorithm>

#include "base/byte_reader.h"
#include "engine/hii/languages.h"
#include "engine/hii/strings.h"
#include "engine/ifr/fields.h"
#include "engine/links.h"
#include "engine/model/control_state.h"
#include "engine/model/control_value.h"
#include "engine/model/form_set_database.h"
#include "engine/model/options.h"
#include "engine/model/special_conditions.h"
#include "engine/variables/defaults.h"
#include "engine/variables/entry_copy.h"
#include "engine/variables/question_value.h"
#include "engine/variables/variable_cache.h"
#include "frontend/bridge/answers.h"
#include "generated/string_ids.h"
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
          type == ControlType::Numeric || type == ControlType::String ||
          type == ControlType::Password) &&
         (IsBoardFormSet(page.form_set.guid) || !control.flags.read_only);
}

enum class Presence : uint8_t { Shown, Hidden, Never };

// A hidden question is saved all the same: loads, defaults and wizards change such answers too.
// List templates and the forms' special actions are no settings.
Presence PresenceOf(const ControlRecord& control) {
  if (!control.condition()) return Presence::Shown;
  if (engine::GetConditionValue(control) != engine::kNoConditionValue) return Presence::Never;
  switch (engine::GetControlState(control)) {
    case engine::ControlState::Normal:
    case engine::ControlState::GreyedOut:
      return Presence::Shown;
    case engine::ControlState::Suppressed:
      return Presence::Hidden;
    default:
      return Presence::Never;
  }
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

// Nothing for a variable that came after the copy was taken. A store that held nothing then gave
// its questions nothing to show.
std::optional<Bytes> AnswerAtEntry(const ControlRecord& control) {
  const std::optional<ByteSpan> stored = engine::GetEntryCopy(control.variable);
  if (!stored) return std::nullopt;
  Bytes answer = control.variable == engine::EngineVariable::PlatformLang && !stored->empty()
                     ? Copy(BytesOf(PositionOfLanguage(*stored)))
                     : Copy(stored->subspan(std::min<size_t>(control.offset, stored->size())));
  answer.resize(engine::GetStorageWidth(control));
  return answer;
}

uint64_t NumberIn(ByteSpan answer) {
  uint64_t number = 0;
  std::copy_n(answer.begin(), std::min(answer.size(), sizeof number),
              reinterpret_cast<uint8_t*>(&number));
  return number;
}

std::optional<size_t> FindValue(std::span<const uint64_t> values, uint64_t value) {
  const auto found = std::find(values.begin(), values.end(), value);
  if (found == values.end()) return std::nullopt;
  return found - values.begin();
}

size_t IndexOfValue(std::span<const uint64_t> values, uint64_t value) {
  return FindValue(values, value).value_or(0);
}

std::u16string OptionText(const engine::OptionList& list, size_t index) {
  if (index >= list.options.size() || list.options[index].text == engine::kNoString) return {};
  std::u16string text = engine::GetHiiString(list.handle, list.options[index].text).value_or(u"");
  const auto coloured = gui::ParseColouredOption(text);
  return coloured ? std::u16string(coloured->text) : text;
}

// A value that is none of the options is given as its number, or it would read as the first one.
std::u16string ChoiceText(const engine::OptionList& list, std::span<const uint64_t> values,
                          uint64_t value) {
  const std::optional<size_t> index = FindValue(values, value);
  if (index) return OptionText(list, *index);
  return gui::NumberToText(value, gui::ValueKind::Unsigned64, gui::NumericDisplay::UnsignedDecimal);
}

ValueTexts DescribeChoices(const ControlRecord& control, uint64_t before, uint64_t after) {
  const engine::OptionList list = engine::GetOptionList(control);
  std::vector<uint64_t> values;
  for (const engine::Option& option : list.options) values.push_back(option.value);
  return {ChoiceText(list, values, before), ChoiceText(list, values, after)};
}

// A password is never shown, only whether there is one.
std::u16string PasswordText(ByteSpan answer) {
  const bool installed = std::ranges::any_of(answer, [](uint8_t byte) { return byte != 0; });
  return engine::GetEngineString(installed ? StringId::PasswordInstalled
                                           : StringId::PasswordNotInstalled);
}

ValueTexts Describe(const ControlRecord& control, ByteSpan before, ByteSpan after) {
  switch (control.type) {
    case ControlType::Numeric:
      return {FormatNumberText(control, NumberIn(before)),
              FormatNumberText(control, NumberIn(after))};
    case ControlType::String:
      return {platform::Ucs2Field(before), platform::Ucs2Field(after)};
    case ControlType::Password:
      return {PasswordText(before), PasswordText(after)};
    default:
      return DescribeChoices(control, NumberIn(before), NumberIn(after));
  }
}

// A change found on a page, before it is weighed against the others.
struct Candidate {
  Change change;
  size_t offset;
  Presence presence;

  bool SharesAnswerWith(const Candidate& other) const {
    return change.variable == other.change.variable && offset == other.offset;
  }
};

// The bytes are compared first, as conditions and texts cost far more. A new password reads as
// the old one did, "Installed", and is a change all the same.
std::optional<Candidate> CandidateOf(const engine::PageRecord& page, const ControlRecord& control) {
  if (!HoldsSetting(page, control)) return std::nullopt;
  const std::optional<Bytes> before = AnswerAtEntry(control);
  const Bytes after = AnswerNow(control);
  if (!before || *before == after) return std::nullopt;
  const Presence presence = PresenceOf(control);
  if (presence == Presence::Never) return std::nullopt;

  const ValueTexts change = Describe(control, *before, after);
  if (change.before == change.after && control.type != ControlType::Password) return std::nullopt;
  std::u16string line =
      platform::WideSPrint(u"%s [%s]->[%s]", TrimLeadingSpaces(GetPromptText(control)),
                           textui::StripEscapeSequences(change.before),
                           textui::StripEscapeSequences(change.after))
          .substr(0, kLongestLine);
  return Candidate{{std::move(line), control.variable, IsBoardFormSet(page.form_set.guid)},
                   control.offset,
                   presence};
}

std::vector<Candidate> FindCandidates() {
  std::vector<Candidate> candidates;
  for (const Ref<engine::PageRecord>& page : engine::AllPages()) {
    if (!IsTracked(*page)) continue;
    for (const ControlRecord& control : page->controls) {
      if (std::optional<Candidate> candidate = CandidateOf(*page, control)) {
        candidates.push_back(*std::move(candidate));
      }
    }
  }
  return candidates;
}

// An answer is listed once: by the first question that shows it, else by the first that holds it.
bool IsListedElsewhere(std::span<const Candidate> candidates, size_t index,
                       std::span<const Change> listed) {
  const Candidate& candidate = candidates[index];
  const auto wins_over = [&](size_t other) {
    const bool other_shown = candidates[other].presence == Presence::Shown;
    const bool shown = candidate.presence == Presence::Shown;
    return other_shown != shown ? other_shown : other < index;
  };
  for (size_t other = 0; other < candidates.size(); ++other) {
    if (other != index && candidates[other].SharesAnswerWith(candidate) && wins_over(other)) {
      return true;
    }
  }
  return std::ranges::any_of(
      listed, [&](const Change& change) { return change.line == candidate.change.line; });
}

// As its row shows it; nothing for an option that is no longer there.
std::u16string BootOptionText(uint16_t number) {
  constexpr engine::OptionListKind kBoot = engine::OptionListKind::Boot;
  const engine::OptionListsLink* lists = engine::Links().option_lists.get();
  if (lists == nullptr) return {};
  if (number == lists->DisabledMarker(kBoot)) return engine::GetEngineString(StringId::Disabled);
  const std::vector<engine::ListedOption> listed = lists->Options(kBoot);
  for (size_t position = 0; position < listed.size(); ++position) {
    if (listed[position].number == number) return lists->OptionName(kBoot, position);
  }
  return {};
}

// Shortened to fit, a name ends where one of its parts ends, not in the middle of a word.
void CutName(std::u16string& name, size_t room) {
  if (name.size() <= room) return;
  name.resize(room);
  for (const char16_t* separators : {u",:", u" "}) {
    if (const size_t end = name.find_last_of(separators); end != name.npos && end > 0) {
      name.resize(end);
      return;
    }
  }
}

// Option names are long: where the line would be cut, both names are shortened alike, so that
// the new one is never lost.
std::u16string OrderLine(const std::u16string& place, std::u16string before, std::u16string after) {
  constexpr size_t kBrackets = 7;  // " [", "]->[" and "]"
  const size_t room = kLongestLine - std::min(kLongestLine, place.size() + kBrackets);
  if (before.size() + after.size() > room) {
    const size_t half = room / 2;
    const size_t before_room = std::max(half, room - std::min(room, after.size()));
    CutName(before, before_room);
    CutName(after, room - before.size());
  }
  return platform::WideSPrint(u"%s [%s]->[%s]", place, before, after).substr(0, kLongestLine);
}

// The rows of the boot order are made from one hidden template, and no page holds them as
// questions: each place whose option moved is a line of its own.
void AddBootOrderChanges(std::vector<Change>& changes) {
  const std::optional<ByteSpan> at_entry = engine::GetEntryCopy(engine::EngineVariable::BootOrder);
  const std::optional<Bytes> now = engine::GetCachedVariableCopy(engine::EngineVariable::BootOrder);
  if (!at_entry || !now) return;
  const std::vector<uint16_t> before = ReadArray<uint16_t>(*at_entry);
  const std::vector<uint16_t> after = ReadArray<uint16_t>(*now);
  const std::u16string place_format = engine::GetEngineString(StringId::BootOrderPlace);
  for (size_t place = 0; place < std::max(before.size(), after.size()); ++place) {
    const std::optional<uint16_t> old_number =
        place < before.size() ? std::optional(before[place]) : std::nullopt;
    const std::optional<uint16_t> new_number =
        place < after.size() ? std::optional(after[place]) : std::nullopt;
    if (old_number == new_number) continue;
    const auto text = [](std::optional<uint16_t> number) {
      return number ? BootOptionText(*number) : std::u16string();
    };
    changes.push_back({OrderLine(platform::WideSPrint(place_format, place + 1), text(old_number),
                                 text(new_number)),
                       engine::EngineVariable::BootOrder, true});
  }
}

// The prompt of the question that chooses the language, as the pages show it; the frame's own
// button chooses it too, on a board whose forms have no such question.
std::u16string LanguagePrompt() {
  for (const Ref<engine::PageRecord>& page : engine::AllPages()) {
    if (!page->InUse()) continue;
    for (const ControlRecord& control : page->controls) {
      if (control.variable == engine::EngineVariable::PlatformLang && control.HasStorage()) {
        return TrimLeadingSpaces(GetPromptText(control));
      }
    }
  }
  return engine::GetEngineString(StringId::LanguagePlace);
}

// Each language is named in its own words, as the list that chooses it names it.
std::u16string LanguageName(const std::string& code) {
  for (const engine::LanguageEntry& language : engine::LanguageList()) {
    if (language.code == code) return language.display_name;
  }
  return platform::ToWide(code);
}

// A chosen language is stored at once, and its question is a template that the list of
// languages fills in, so no page holds it as a setting: it is compared with the language that a
// discard returns to.
void AddLanguageChange(std::vector<Change>& changes) {
  constexpr engine::EngineVariable kLanguage = engine::EngineVariable::PlatformLang;
  const std::string before = platform::AsciiField(engine::StoredLanguageAtEntry());
  const std::string after =
      platform::AsciiField(engine::GetCachedVariableCopy(kLanguage).value_or(Bytes()));
  if (after.empty() || before == after) return;
  std::u16string line = platform::WideSPrint(u"%s [%s]->[%s]", LanguagePrompt(),
                                             LanguageName(before), LanguageName(after))
                            .substr(0, kLongestLine);
  changes.push_back({std::move(line), kLanguage, true});
}

}  // namespace

std::vector<Change> FindChanges() {
  const std::vector<Candidate> candidates = FindCandidates();
  std::vector<Change> changes;
  for (size_t index = 0; index < candidates.size(); ++index) {
    if (!IsListedElsewhere(candidates, index, changes)) changes.push_back(candidates[index].change);
  }
  AddLanguageChange(changes);
  AddBootOrderChanges(changes);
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
