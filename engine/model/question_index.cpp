#include "engine/model/question_index.h"

#include <algorithm>

#include "engine/ifr/fields.h"

namespace engine {

void QuestionIndex::Rebuild(const std::vector<Ref<PageRecord>>& pages) {
  entries_.clear();
  for (const auto& page : pages) {
    if (!page->InUse()) continue;
    for (uint32_t position = 0; position < page->controls.size(); ++position) {
      const ControlRecord& control = page->controls[position];
      const Kind kind = control.type == ControlType::Rule ? Kind::Rule : Kind::Question;
      if (kind == Kind::Question && !IsQuestion(control.opcode().code())) continue;
      entries_.push_back({reinterpret_cast<uintptr_t>(page->handle), kind, control.question_id,
                          page->index, position});
    }
  }
  std::sort(entries_.begin(), entries_.end());
}

std::optional<QuestionIndex::Location> QuestionIndex::Find(EFI_HII_HANDLE handle, Kind kind,
                                                           uint16_t id,
                                                           PageIndex first_page) const {
  const Entry wanted{reinterpret_cast<uintptr_t>(handle), kind, id, first_page, 0};
  const auto found = std::lower_bound(entries_.begin(), entries_.end(), wanted);
  if (found == entries_.end() || found->handle != wanted.handle || found->kind != kind ||
      found->id != id) {
    return std::nullopt;
  }
  return Location{found->page, found->position};
}

}  // namespace engine
