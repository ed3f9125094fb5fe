#include "tools/blob_compiler/source.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "base/byte_reader.h"
#include "base/byte_writer.h"
#include "platform/text/strings.h"
#include "tools/blob_compiler/files.h"

namespace blob_compiler {
namespace {

using engine::AccessRule;
using engine::ListRole;
using engine::VariableRecord;

constexpr std::pair<std::string_view, ListRole> kRoles[] = {
    {"boot_options", ListRole::BootOptions},
    {"exit_action", ListRole::ExitAction},
    {"form_list", ListRole::FormList},
    {"languages", ListRole::Languages},
    {"legacy_groups", ListRole::LegacyGroups},
    {"drives", ListRole::Drives},
    {"driver_pages", ListRole::DriverPages},
    {"health_drivers", ListRole::HealthDrivers},
    {"health_controllers", ListRole::HealthControllers},
    {"driver_options", ListRole::DriverOptions},
};

std::vector<std::string> Split(std::string_view text, std::string_view separators) {
  std::vector<std::string> pieces;
  for (size_t start = 0; start <= text.size();) {
    const size_t end = std::min(text.find_first_of(separators, start), text.size());
    pieces.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return pieces;
}

// The words of one line. Each is consumed as it is read, so that Finish finds the unknown ones.
class Line {
 public:
  Line(std::string_view text, std::string origin)
      : words_(Split(text.substr(0, text.find('#')), " \t\r")), origin_(std::move(origin)) {
    std::erase(words_, "");
  }

  bool empty() const { return words_.empty(); }
  const std::string& origin() const { return origin_; }
  [[noreturn]] void Refuse(const std::string& message) const { Fail(origin_, message); }

  std::string Word() {
    if (empty()) Refuse("the line ends too early");
    std::string word = words_.front();
    words_.erase(words_.begin());
    return word;
  }

  Guid GuidWord() {
    const std::string word = Word();
    const std::vector<std::string> groups = Split(word, "-");
    constexpr size_t kDigits[] = {8, 4, 4, 4, 12};
    if (groups.size() != std::size(kDigits)) Refuse(word + " is not a GUID");
    uint64_t values[std::size(kDigits)];
    for (size_t i = 0; i < groups.size(); ++i) {
      const auto value = platform::ParseHex(platform::ToWide(groups[i]));
      if (!value || groups[i].size() != kDigits[i]) Refuse(word + " is not a GUID");
      values[i] = *value;
    }
    // The last two groups are stored as they are written.
    const uint64_t tail = __builtin_bswap64(values[3] << 48 | values[4]);
    return *ReadAt<Guid>(
        ByteWriter().U32(values[0]).U16(values[1]).U16(values[2]).U64(tail).bytes());
  }

  uint16_t ToNumber(const std::string& word) const {
    char* end = nullptr;
    const uint64_t number = std::strtoull(word.c_str(), &end, 0);
    if (word.empty() || *end != 0 || number > UINT16_MAX) Refuse(word + " is not a 16-bit number");
    return number;
  }

  std::u16string ToStoredText(const std::string& word) const {
    if (word.size() > VariableRecord::kMaxStoredNameLength) Refuse(word + " is too long");
    return platform::ToWide(word);
  }

  bool Flag(std::string_view name) { return std::erase(words_, name) != 0; }

  std::optional<std::string> Property(const std::string& name) {
    const auto word = std::find_if(words_.begin(), words_.end(),
                                   [&](const std::string& w) { return w.starts_with(name + "="); });
    if (word == words_.end()) return std::nullopt;
    std::string value = word->substr(name.size() + 1);
    words_.erase(word);
    return value;
  }

  std::optional<uint16_t> Number(const std::string& name) {
    const auto value = Property(name);
    return value ? std::optional(ToNumber(*value)) : std::nullopt;
  }

  void Finish() const {
    if (!empty()) Refuse("unexpected " + words_.front());
  }

 private:
  std::vector<std::string> words_;
  std::string origin_;
};

// Holds an index that has no role, so that no form set's store lands where it would be taken for a
// UEFI variable.
VariableRecord Placeholder() {
  VariableRecord record;
  record.flags = {.no_write = true, .cache_only = true};
  return record;
}

void ReadVariable(Line& line, Source& source) {
  const size_t index = line.ToNumber(line.Word());
  if (index >= source.variables.size()) line.Refuse("the index is not one of the fixed ones");
  VariableRecord& record = source.variables[index];
  if (!record.name.empty()) line.Refuse("the index is taken");
  record.name = line.ToStoredText(line.Word());
  record.guid = line.GuidWord();
  record.size = line.Number("size").value_or(0);
  record.attributes = line.Number("attributes").value_or(0);
  record.varstore_id = line.Number("key").value_or(0);
  record.flags = {.no_write = line.Flag("no_write"),
                  .cache_only = line.Flag("cache_only"),
                  .efi = line.Flag("efi")};
}

ListRole ToRole(const Line& line, const std::string& word) {
  for (const auto& [name, role] : kRoles) {
    if (name == word) return role;
  }
  line.Refuse("there is no role " + word);
}

void ReadList(Line& line, Source& source) {
  const std::string name = line.Word();
  const auto variable = std::find_if(
      source.variables.begin(), source.variables.end(),
      [&](const VariableRecord& record) { return record.name == platform::ToWide(name); });
  if (variable == source.variables.end()) line.Refuse("there is no variable " + name);
  for (const auto& earlier : source.lists) {
    if (earlier.guid == variable->guid) line.Refuse("an earlier list has the GUID of " + name);
  }

  engine::ListVarstoreRecord& list = source.lists.emplace_back();
  list.guid = variable->guid;
  if (const auto role = line.Property("role")) list.role = ToRole(line, *role);
  list.paths = line.ToStoredText(line.Property("paths").value_or(""));
  list.launches_paths = !list.paths.empty();
  list.acts_by_role = line.Flag("acts_by_role");
  list.launches_firmware_file = line.Flag("launches_firmware_file");
  list.notifies_before_expansion = line.Flag("notifies_before_expansion");
}

void ReadRestriction(Line& line, Source& source, AccessRule rule) {
  if (source.form_sets.empty()) line.Refuse("a form_set line must come first");
  const Restriction restriction{source.form_sets.back(), line.Number("form"),
                                line.Number("question"), rule, line.origin()};
  if (!restriction.form_id && !restriction.question_id) line.Refuse("name a form or a question");
  source.restrictions.push_back(restriction);
}

void ReadStatement(Line& line, Source& source) {
  const std::string keyword = line.Word();
  if (keyword == "main_page") {
    source.main_form_set = line.GuidWord();
  } else if (keyword == "variable") {
    ReadVariable(line, source);
  } else if (keyword == "list") {
    ReadList(line, source);
  } else if (keyword == "form_set") {
    source.form_sets.push_back(line.GuidWord());
  } else if (keyword == "grey_for_user") {
    ReadRestriction(line, source, AccessRule::GreyForUser);
  } else if (keyword == "hide_from_user") {
    ReadRestriction(line, source, AccessRule::HiddenFromUser);
  } else {
    line.Refuse("unknown statement " + keyword);
  }
  line.Finish();
}

}  // namespace

Source ReadSource(const std::string& path) {
  Source source;
  source.variables.assign(engine::kFixedVariableCount, Placeholder());
  const Bytes text = ReadFile(path);
  size_t number = 0;
  for (const std::string& row : Split(std::string(text.begin(), text.end()), "\n")) {
    Line line(row, path + ":" + std::to_string(++number));
    if (!line.empty()) ReadStatement(line, source);
  }
  return source;
}

}  // namespace blob_compiler
