#include "engine/model/form_set_database.h"

#include "base/resident.h"
#include "engine/model/database_state.h"

namespace engine {
namespace {

using Kind = QuestionIndex::Kind;

std::optional<ControlRef> FindFrom(PageIndex page, Kind kind, uint16_t id, PageIndex first_page) {
  const auto record = GetPageRecord(page);
  if (!record) return std::nullopt;
  const auto found = Database().questions.Find((*record)->handle, kind, id, first_page);
  if (!found) return std::nullopt;
  return ControlRef(*GetPageRecord(found->page), found->position);
}

std::optional<ControlRef> FindOnPage(PageIndex page, Kind kind, uint16_t id) {
  auto found = FindFrom(page, kind, id, page);
  return found && (*found)->page == page ? found : std::nullopt;
}

Result<PageIndex> FindPage(const Guid& form_set, std::optional<uint16_t> form_id) {
  if (const FormTables* tables = Database().TablesInForce()) {
    for (const auto& page : tables->pages) {
      if (!page->InUse() || (form_id && page->form_id != *form_id)) continue;
      if (page->form_set.guid == form_set) return page->index;
    }
  }
  return Error(EFI_INVALID_PARAMETER);
}

}  // namespace

FormSetDatabase& Database() { return Resident<FormSetDatabase>(); }

const FormPackageEntry* FormSetDatabase::FindEntry(EFI_HII_HANDLE handle) const {
  for (const FormPackageEntry& entry : entries) {
    if (entry.handle == handle) return &entry;
  }
  return nullptr;
}

size_t VariableCount() {
  const FormTables* tables = Database().TablesInForce();
  return tables != nullptr ? tables->variables.size() : 0;
}

VariableRecord* GetVariableRecord(EngineVariable variable) {
  if (IndexOf(variable) >= VariableCount()) return nullptr;
  return &Database().TablesInForce()->variables[IndexOf(variable)];
}

Result<EngineVariable> FindVariableByVarstoreId(uint16_t varstore_id,
                                                const ControlRecord& control) {
  for (size_t index = 0; index < VariableCount(); ++index) {
    const VariableRecord& record = *GetVariableRecord(VariableAt(index));
    if (record.varstore_id == varstore_id && record.handle == control.handle) {
      return VariableAt(index);
    }
  }
  return Error(EFI_NOT_FOUND);
}

size_t PageCount() {
  const FormTables* tables = Database().TablesInForce();
  return tables != nullptr ? tables->pages.size() : 0;
}

Result<Ref<PageRecord>> GetPageRecord(PageIndex page) {
  const FormTables* tables = Database().TablesInForce();
  if (tables == nullptr) return Error(EFI_NOT_READY);
  if (page >= tables->pages.size()) return Error(EFI_INVALID_PARAMETER);
  return tables->pages[page];
}

std::vector<Ref<PageRecord>> AllPages() {
  const FormTables* tables = Database().TablesInForce();
  return tables != nullptr ? tables->pages : std::vector<Ref<PageRecord>>();
}

Result<size_t> GetPageControlCount(PageIndex page) {
  const auto record = TRY(GetPageRecord(page));
  return record->controls.size();
}

Result<ControlRecord> GetFormChildPage(PageIndex page, size_t position) {
  const auto record = TRY(GetPageRecord(page));
  if (!record->InUse()) return Error(EFI_NOT_FOUND);
  if (position >= record->controls.size()) return Error(EFI_INVALID_PARAMETER);
  return record->controls[position];
}

bool IsPageModal(PageIndex page) {
  const auto record = GetPageRecord(page);
  return record && (*record)->flags.modal;
}

Result<PageIndex> FindFormSetByGuid(const Guid& form_set) {
  return FindPage(form_set, std::nullopt);
}

Result<PageIndex> FindPageByFormSetGuid(const Guid& form_set, uint16_t form_id) {
  return FindPage(form_set, form_id);
}

Result<size_t> FindControlByQuestionId(PageIndex page, uint16_t question_id) {
  const auto found = FindOnPage(page, Kind::Question, question_id);
  if (!found) return Error(EFI_NOT_FOUND);
  return found->position();
}

std::optional<ControlRef> FindQuestion(PageIndex page, uint16_t question_id) {
  if (auto found = FindOnPage(page, Kind::Question, question_id)) return found;
  return FindFrom(page, Kind::Question, question_id, kMainPage);
}

std::optional<ControlRef> FindRule(PageIndex page, uint8_t rule_id) {
  return FindOnPage(page, Kind::Rule, rule_id);
}

Result<FormSetStrings> GetFormSetTitleHelp(EFI_HII_HANDLE handle) {
  const FormPackageEntry* entry = Database().FindEntry(handle);
  if (entry == nullptr) return Error(EFI_INVALID_PARAMETER);
  const auto form_set = entry->package->First().As<EFI_IFR_FORM_SET>();
  return FormSetStrings{form_set.FormSetTitle, form_set.Help};
}

}  // namespace engine
