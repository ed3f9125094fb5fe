#include "engine/model/compiled_pages.h"

#include <algorithm>

#include "engine/blob/setup_data_blob.h"
#include "engine/ifr/fields.h"
#include "engine/model/board_forms.h"

namespace engine {
namespace {

// The first loaded package that the form set's compiled pages fit.
FormPackageEntry* FindFormSetEntry(const FormSetRecord& form_set,
                                   std::span<FormPackageEntry> entries) {
  for (const CompiledFormSet& compiled : Blob().form_sets) {
    if (compiled.record != form_set) continue;
    for (FormPackageEntry& entry : entries) {
      if (entry.form_set == form_set && entry.package->bytes().size() == compiled.package_length) {
        return &entry;
      }
    }
  }
  return nullptr;
}

void BindControl(ControlRecord& control, const FormPackageEntry& entry, FormTables& tables) {
  control.handle = entry.handle;
  control.package = entry.package;
  const Opcode opcode = control.opcode();
  if (GetStorageWidth(opcode) == 0 || !control.HasStorage()) return;
  control.offset = opcode.As<EFI_IFR_QUESTION_HEADER>().VarStoreInfo;
  VariableRecord& variable = tables.variables[IndexOf(control.variable)];
  if (variable.handle == nullptr) variable.handle = entry.handle;
}

Ref<PageRecord> TakeOverPage(const PageRecord& compiled, std::span<FormPackageEntry> entries,
                             FormTables& tables) {
  auto page = CopyPageHeader(compiled);
  FormPackageEntry* entry = FindFormSetEntry(compiled.form_set, entries);
  if (entry == nullptr) return page;
  entry->parsed = true;
  page->handle = entry->handle;
  page->controls = compiled.controls;
  for (ControlRecord& control : page->controls) BindControl(control, *entry, tables);
  return page;
}

// The compiled entries stand for whole form sets and are never shown; the tabs follow them.
Ref<PageRecord> TakeOverMainPage(const PageRecord& compiled, std::span<FormPackageEntry> entries,
                                 const FormTables& tables) {
  auto main_page = CopyPageHeader(compiled);
  for (ControlRecord link : compiled.controls) {
    const PageIndex root = link.destination_page;
    if (root < tables.pages.size() && tables.pages[root]->InUse()) {
      const FormPackageEntry& entry = *FindFormSetEntry(tables.pages[root]->form_set, entries);
      const auto form_set = entry.package->First().As<EFI_IFR_FORM_SET>();
      link = MakeMainPageEntry(entry.handle, root, form_set.FormSetTitle, form_set.Help);
      link.type = ControlType::CompiledSubmenu;
    }
    link.flags.usable = false;
    main_page->controls.push_back(std::move(link));
  }
  for (const auto& page : tables.pages) {
    if (!page->InUse() || !IsTabPage(*page)) continue;
    main_page->controls.push_back(MakeMainPageEntry(page->handle, page->index, page->title));
  }
  return main_page;
}

}  // namespace

bool HasCompiledPages(const Guid& form_set) {
  const auto& compiled = Blob().form_sets;
  return std::any_of(compiled.begin(), compiled.end(),
                     [&](const CompiledFormSet& set) { return set.record.guid == form_set; });
}

FormTables TakeOverCompiledPages(const FormTables& compiled, std::span<FormPackageEntry> entries) {
  FormTables tables;
  tables.variables = compiled.variables;
  for (const auto& page : compiled.pages) {
    if (page->index != kMainPage) tables.pages.push_back(TakeOverPage(*page, entries, tables));
  }
  tables.pages[kMainPage] = TakeOverMainPage(*compiled.pages[kMainPage], entries, tables);
  return tables;
}

}  // namespace engine
