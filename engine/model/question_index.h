#pragma once

#include <optional>
#include <vector>

#include "engine/model/page_record.h"

namespace engine {

// Finds the questions and rules of the pages in use by their ids.
class QuestionIndex {
 public:
  enum class Kind : uint8_t { Question, Rule };

  struct Location {
    PageIndex page;
    uint32_t position;
  };

  void Rebuild(const std::vector<Ref<PageRecord>>& pages);

  // The first in the form set with that id, on `first_page` or a later page.
  std::optional<Location> Find(EFI_HII_HANDLE handle, Kind kind, uint16_t id,
                               PageIndex first_page) const;

 private:
  struct Entry {
    auto operator<=>(const Entry&) const = default;  // NOLINT(modernize-use-nullptr)

    uintptr_t handle;
    Kind kind;
    uint16_t id;
    PageIndex page;
    uint32_t position;
  };

  std::vector<Entry> entries_;  // Sorted.
};

}  // namespace engine
