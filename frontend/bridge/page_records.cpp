#include "frontend/bridge/page_records.h"

#include "boot/flow/boot_flow_state.h"
#include "engine/hii/strings.h"
#include "engine/model/form_set_database.h"

namespace frontend {
namespace {

using engine::BoardForm;
using engine::PageRecord;

// Only the boot flow may open this form.
bool IsRecoveryPage(const PageRecord& page) {
  constexpr Guid kRecoveryFormSet{"80E1202E-2697-4264-9CC9-80762C3E5863"};
  return page.form_set.guid == kRecoveryFormSet && page.form_id == 1;
}

}  // namespace

Ref<PageRecord> FindPageRecordByPageId(engine::PageIndex page) {
  const auto record = engine::GetPageRecord(page);
  return record && (*record)->InUse() ? *record : nullptr;
}

Ref<PageRecord> FindPageRecordByFormIdAndGuid(uint16_t form_id, const Guid& form_set) {
  const auto page = engine::FindPageByFormSetGuid(form_set, form_id);
  return page ? FindPageRecordByPageId(*page) : nullptr;
}

Ref<PageRecord> FindPageRecordByFormId(BoardForm form) {
  return FindPageRecordByFormIdAndGuid(static_cast<uint16_t>(form), engine::kBoardFormSetGuid);
}

Ref<PageRecord> ParentPageOf(const PageRecord& page) {
  const Ref<PageRecord> parent = FindPageRecordByPageId(page.parent);
  return parent && !IsBoardForm(*parent, BoardForm::Root) ? parent : nullptr;
}

bool CanBeShown(const PageRecord& page) {
  if (IsRecoveryPage(page) && boot::FlowState().first_page_index == engine::kMainPage) return false;
  return page.InUse() && !IsBoardForm(page, BoardForm::Root) &&
         !IsBoardForm(page, BoardForm::Hidden);
}

std::vector<Ref<PageRecord>> TopLevelPages() {
  std::vector<Ref<PageRecord>> pages = engine::AllPages();
  std::erase_if(pages, [](const Ref<PageRecord>& page) {
    return !CanBeShown(*page) || page->flags.not_top_level || ParentPageOf(*page);
  });
  return pages;
}

std::u16string GetPageTitle(const PageRecord& page) {
  return engine::GetHiiString(page.handle, page.title).value_or(u"");
}

}  // namespace frontend
