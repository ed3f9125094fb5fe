#include "engine/model/page_history.h"

#include <algorithm>

#include "engine/model/form_set_database.h"

namespace engine {

std::optional<PageHistory::PageHistoryEntry> PageHistory::EntryFor(PageIndex page) {
  const auto record = GetPageRecord(page);
  if (!record) return std::nullopt;
  return PageHistoryEntry{(*record)->handle, page};
}

std::optional<PageIndex> PageHistory::FindPageInHistory(PageIndex page) const {
  const auto entry = std::find(path_.begin(), path_.end(), EntryFor(page));
  if (entry == path_.end() || entry == path_.begin()) return std::nullopt;
  const PageHistoryEntry& previous = *(entry - 1);
  if (previous.page < path_.front().page || EntryFor(previous.page) != previous)
    return std::nullopt;
  return previous.page;
}

EFI_STATUS PageHistory::RecordPageVisit(PageIndex from, PageIndex to) {
  if (from == to) return EFI_SUCCESS;
  const auto entry = EntryFor(to);
  if (!entry) return EFI_ABORTED;
  const bool has_predecessor = FindPageInHistory(to).has_value();
  path_.erase(std::find(path_.begin(), path_.end(), *entry), path_.end());
  path_.push_back(*entry);
  return has_predecessor ? EFI_SUCCESS : EFI_NOT_FOUND;
}

}  // namespace engine
