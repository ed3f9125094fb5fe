#include "engine/model/form_tables.h"

namespace engine {

FormTables::FormTables() : pages{MakeRef<PageRecord>()} {}

void FormTables::AddMainPageEntry(ControlRecord entry) {
  auto main_page = CopyPageHeader(*pages[kMainPage]);
  main_page->controls = pages[kMainPage]->controls;
  main_page->controls.push_back(std::move(entry));
  pages[kMainPage] = main_page;
}

void FormTables::RemoveMainPageEntries(EFI_HII_HANDLE handle) {
  auto main_page = CopyPageHeader(*pages[kMainPage]);
  for (const ControlRecord& entry : pages[kMainPage]->controls) {
    if (entry.handle != handle) main_page->controls.push_back(entry);
  }
  pages[kMainPage] = main_page;
}

Ref<PageRecord> CopyPageHeader(const PageRecord& page) {
  auto copy = MakeRef<PageRecord>();
  copy->handle = page.handle;
  copy->form_set = page.form_set;
  copy->form_id = page.form_id;
  copy->title = page.title;
  copy->index = page.index;
  copy->parent = page.parent;
  copy->flags = page.flags;
  return copy;
}

ControlRecord MakeMainPageEntry(EFI_HII_HANDLE handle, PageIndex destination, EFI_STRING_ID prompt,
                                EFI_STRING_ID help) {
  ControlRecord entry;
  entry.handle = handle;
  entry.type = ControlType::Submenu;
  entry.destination_page = destination;
  entry.prompt = prompt;
  entry.help = help;
  if (prompt == 0) return entry;

  constexpr uint8_t kLength = offsetof(EFI_IFR_REF, QuestionId);
  EFI_IFR_REF link{};
  link.Question.Statement = {{IfrOp::Ref, kLength, 0}, prompt, help};
  entry.package = FormPackage::FromOpcodes(BytesOf(link).first(kLength)).value_or(nullptr);
  entry.opcode_offset = FormPackage::kFirstOpcode;
  return entry;
}

}  // namespace engine
