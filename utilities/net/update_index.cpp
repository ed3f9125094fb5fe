#include "utilities/net/update_index.h"

#include <algorithm>
#include <cstdint>
#include <optional>

namespace utilities::net {
namespace {

constexpr std::string_view kVersionTag = "<version>";
constexpr std::string_view kDateTag = "<release-date>";
constexpr std::string_view kPathTag = "<path>";
constexpr uint16_t kYearBias = 48;

// The rest of the line that begins at `from`, without its CR if it has one.
std::string_view LineAt(std::string_view text, size_t from) {
  std::string_view line = text.substr(from, text.find('\n', from) - from);
  if (line.ends_with('\r')) line.remove_suffix(1);
  return line;
}

std::string_view SkipBlanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  return text;
}

// The decimal number at the start of `text`, which may be followed by anything.
std::optional<uint64_t> Number(std::string_view text) {
  uint64_t value = 0;
  size_t digits = 0;
  for (; digits < text.size() && text[digits] >= '0' && text[digits] <= '9'; ++digits) {
    if (digits == 18) return std::nullopt;
    value = value * 10 + static_cast<uint64_t>(text[digits] - '0');
  }
  return digits > 0 ? std::optional(value) : std::nullopt;
}

std::u16string Widen(std::string_view text) { return {text.begin(), text.end()}; }

// Day "/" month "/" year; what is missing stays 0.
void ReadDate(std::string_view line, UpdateIndexEntry& entry) {
  line = SkipBlanks(line);
  const size_t first = line.find('/');
  if (first == std::string_view::npos) return;
  entry.day = static_cast<uint8_t>(Number(line.substr(0, first)).value_or(0));
  const size_t second = line.find('/', first + 1);
  if (second == std::string_view::npos) return;
  entry.month =
      static_cast<uint8_t>(Number(line.substr(first + 1, second - first - 1)).value_or(0));
  entry.year = static_cast<uint8_t>(Number(line.substr(second + 1)).value_or(0) + kYearBias);
}

// The folder and name of the path line, split at its "\" separators, or else at its "/".
void ReadPath(std::string_view line, UpdateIndexEntry& entry) {
  const char separator = line.find('\\') != std::string_view::npos ? '\\' : '/';
  const size_t first = line.find(separator);
  if (first == std::string_view::npos) return;
  const size_t last = line.rfind(separator);
  entry.rom_path = Widen(line.substr(first, last - first));
  entry.name = Widen(line.substr(last + 1));
}

}  // namespace

UpdateIndex AnalyzeIdx(std::string_view text) {
  UpdateIndex index;
  // The highest version of the entries that cannot be offered; all ones for one whose version
  // cannot be read, which might be any.
  uint64_t highest_unusable = 0;
  const auto set_aside = [&](std::optional<uint64_t> version) {
    highest_unusable = std::max(highest_unusable, version.value_or(UINT64_MAX));
  };
  size_t from = 0;
  while (index.entries.size() < kUpdateIndexMaxEntries) {
    const size_t version_at = text.find(kVersionTag, from);
    if (version_at == std::string_view::npos) break;
    const auto version = Number(SkipBlanks(LineAt(text, version_at + kVersionTag.size())));
    const size_t date_at = text.find(kDateTag, version_at);
    const size_t path_at =
        date_at == std::string_view::npos ? date_at : text.find(kPathTag, date_at);
    // An entry cut short ends the index.
    if (path_at == std::string_view::npos) {
      set_aside(version);
      break;
    }
    from = path_at;

    UpdateIndexEntry entry;
    ReadDate(LineAt(text, date_at + kDateTag.size()), entry);
    ReadPath(LineAt(text, path_at + kPathTag.size()), entry);
    // An entry that could not be fetched is no candidate.
    if (!version || entry.name.empty() ||
        entry.rom_path.size() + 1 + entry.name.size() > kDownloadPathLimit) {
      set_aside(version);
      continue;
    }
    entry.version = *version;
    if (index.entries.empty() || entry.version > index.newest.version) index.newest = entry;
    index.entries.push_back(std::move(entry));
  }
  index.readable = !index.entries.empty() && highest_unusable <= index.newest.version;
  return index;
}

std::string DownloadPathOf(const UpdateIndexEntry& entry) {
  std::string path;
  for (const char16_t c : entry.rom_path + u'/' + entry.name) {
    path.push_back(c == u'\\' ? '/' : static_cast<char>(c));
  }
  return path;
}

}  // namespace utilities::net
