#include "boot/hooks/page_fixes.h"

#include "engine/model/board_forms.h"
#include "engine/model/form_set_database.h"

namespace boot {
namespace {

using engine::BoardForm;

constexpr Guid kContainerFormSet{"941BC855-BF7E-4FCB-882F-7AEAD15C9D47"};

bool IsContainer(const engine::PageRecord& page) {
  return IsBoardForm(page, BoardForm::Root) || IsBoardForm(page, BoardForm::Trailer) ||
         (page.form_set.guid == kContainerFormSet && page.form_id == 0);
}

}  // namespace

void SetupEnterPageFixes() {
  for (const Ref<engine::PageRecord>& page : engine::AllPages()) {
    if (IsTabPage(*page)) page->parent = engine::kMainPage;
    if (IsContainer(*page)) {
      page->flags.not_top_level = true;
      page->flags.driver_page = false;
    }
  }
}

}  // namespace boot
