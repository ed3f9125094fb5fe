#pragma once

#include <optional>
#include <vector>

#include "base/result.h"
#include "engine/model/page_record.h"
#include "engine/model/variable_record.h"

// Reading the tables in force: the blob's from driver entry on, the live ones between
// LoadFormSetDatabase and FreeFormSetDatabase (see loader.h).

namespace engine {

size_t VariableCount();

// Null past the table's end. The record stays where it is until the database is loaded or freed;
// form sets that come and go do not move it.
VariableRecord* GetVariableRecord(EngineVariable variable);

// The store that a varstore id means in the control's form set; EFI_NOT_FOUND without one.
Result<EngineVariable> FindVariableByVarstoreId(uint16_t varstore_id, const ControlRecord& control);

size_t PageCount();

// EFI_NOT_READY without a page table, EFI_INVALID_PARAMETER past its end.
Result<Ref<PageRecord>> GetPageRecord(PageIndex page);

// Every page by index, the main page and those not in use included. It is a copy of the table,
// safe to walk while drivers are called.
std::vector<Ref<PageRecord>> AllPages();

Result<size_t> GetPageControlCount(PageIndex page);

// The control at a position of a page. Fails like GetPageRecord, with EFI_NOT_FOUND for a page not
// in use, and with EFI_INVALID_PARAMETER past its last control.
Result<ControlRecord> GetFormChildPage(PageIndex page, size_t position);

bool IsPageModal(PageIndex page);

// The first page in use of a form set, or the one with that form id; EFI_INVALID_PARAMETER
// without one.
Result<PageIndex> FindFormSetByGuid(const Guid& form_set);
Result<PageIndex> FindPageByFormSetGuid(const Guid& form_set, uint16_t form_id);

// The position of a question on a page; EFI_NOT_FOUND when it is not there.
Result<size_t> FindControlByQuestionId(PageIndex page, uint16_t question_id);

// A control together with the page that keeps it alive.
class ControlRef {
 public:
  ControlRef(Ref<PageRecord> page, size_t position) : page_(std::move(page)), position_(position) {}

  const ControlRecord& operator*() const { return page_->controls[position_]; }
  const ControlRecord* operator->() const { return &**this; }
  size_t position() const { return position_; }

 private:
  Ref<PageRecord> page_;
  size_t position_;
};

// The question with that id on the page, else the first in the rest of the page's form set.
std::optional<ControlRef> FindQuestion(PageIndex page, uint16_t question_id);

// The rule with that id on the page.
std::optional<ControlRef> FindRule(PageIndex page, uint8_t rule_id);

struct FormSetStrings {
  EFI_STRING_ID title;
  EFI_STRING_ID help;
};

// EFI_INVALID_PARAMETER when no loaded form set has the handle.
Result<FormSetStrings> GetFormSetTitleHelp(EFI_HII_HANDLE handle);

}  // namespace engine
