#pragma once

#include <optional>
#include <vector>

#include "engine/model/control_record.h"

namespace engine {

// The path by which the user of the text browser came to the current page.
class PageHistory {
 public:
  // The page from which `page` was entered; none for the first page of the path, for a page not on
  // it, and when that page has gone or lies before the first in the page table.
  std::optional<PageIndex> FindPageInHistory(PageIndex page) const;

  // Extends the path to `to`, or cuts it back when `to` is on it. EFI_NOT_FOUND says that the page
  // had no predecessor before the call, EFI_ABORTED that there is no such page.
  EFI_STATUS RecordPageVisit(PageIndex from, PageIndex to);

  size_t size() const { return path_.size(); }

 private:
  // The handle tells a page from a later one of another form set in the same slot.
  struct PageHistoryEntry {
    bool operator==(const PageHistoryEntry&) const = default;

    EFI_HII_HANDLE handle;
    PageIndex page;
  };

  static std::optional<PageHistoryEntry> EntryFor(PageIndex page);

  std::vector<PageHistoryEntry> path_;
};

}  // namespace engine
