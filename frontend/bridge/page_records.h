#pragma once

#include <string>
#include <vector>

#include "base/ref.h"
#include "engine/model/board_forms.h"
#include "engine/model/page_record.h"

// Finding the engine's pages. Only pages in use are found; the result is null otherwise.
namespace frontend {

Ref<engine::PageRecord> FindPageRecordByPageId(engine::PageIndex page);
Ref<engine::PageRecord> FindPageRecordByFormIdAndGuid(uint16_t form_id, const Guid& form_set);
// Of the board's own form set.
Ref<engine::PageRecord> FindPageRecordByFormId(engine::BoardForm form);

// Null for a page at the top, whose parent is none or only holds the tabs.
Ref<engine::PageRecord> ParentPageOf(const engine::PageRecord& page);

// False for the forms that only hold links or questions for others to use.
bool CanBeShown(const engine::PageRecord& page);

// The pages that get a tab, from left to right.
std::vector<Ref<engine::PageRecord>> TopLevelPages();

// In the current language.
std::u16string GetPageTitle(const engine::PageRecord& page);

}  // namespace frontend
