#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The update server's index of firmware images for one board: entries of a "<version>", a
// "<release-date>" and a "<path>" line each.
namespace utilities::net {

inline constexpr size_t kUpdateIndexMaxEntries = 20;
// An index larger than this is refused before it is read.
inline constexpr size_t kUpdateIndexSizeLimit = 64 * 1024;
// Where the image lies on the server must fit the download path of the update.
inline constexpr size_t kDownloadPathLimit = 99;
// What the newest entry must beat when the index lists nothing.
inline constexpr uint64_t kNoListedVersion = 315;

struct UpdateIndexEntry {
  std::u16string name;  // Of the image file.
  uint64_t version = 0;
  uint16_t year = 0;  // Since 2000 (2000 to 2207 are 0 to 207).
  uint8_t month = 0;
  uint8_t day = 0;
  std::u16string rom_path;  // The folder on the server, without the last separator.
};

struct UpdateIndex {
  // Only whole entries: each has its three values and a file name.
  std::vector<UpdateIndexEntry> entries;
  // The highest version listed, the earlier on a tie; kNoListedVersion with no name when the
  // index lists none.
  UpdateIndexEntry newest{.version = kNoListedVersion};
  // Whether `newest` answers what the server offers: the index lists a whole entry, and no entry
  // that cannot be fetched, or whose version cannot be read, may be newer.
  bool readable = false;
};

UpdateIndex AnalyzeIdx(std::string_view text);

// Where to fetch the entry: its folder, "/", its name, each "\" as "/".
std::string DownloadPathOf(const UpdateIndexEntry& entry);

}  // namespace utilities::net
