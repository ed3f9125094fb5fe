#include "engine/model/ref_targets.h"

#include <algorithm>

#include "base/byte_reader.h"
#include "engine/hii/strings.h"
#include "engine/model/database_state.h"
#include "engine/model/form_set_database.h"
#include "engine/model/hii_packages.h"

namespace engine {
namespace {

// How far a REF reaches that has a form set, and one that has a device path as well.
constexpr size_t kLengthWithFormSet = offsetof(EFI_IFR_REF, DevicePath);
constexpr size_t kLengthWithDevicePath = sizeof(EFI_IFR_REF);

PageRecord& PageAt(PageIndex index) { return *Database().live->pages[index]; }

std::optional<PageIndex> FindOwnForm(const PageRecord& from, uint16_t form_id) {
  for (const auto& page : Database().live->pages) {
    if (page->handle == from.handle && page->form_id == form_id) return page->index;
  }
  return std::nullopt;
}

// Several devices may publish the same form set; a link means its own.
std::optional<PageIndex> FindByFormSet(const PageRecord& from, Guid form_set, uint16_t form_id) {
  if (form_set.IsNull()) return std::nullopt;
  if (form_set == from.form_set.guid) return FindOwnForm(from, form_id);
  const auto page = FindPageByFormSetGuid(form_set, form_id);
  return page ? std::optional(*page) : std::nullopt;
}

std::optional<PageIndex> FindByDevicePath(std::u16string_view path, uint16_t form_id) {
  const std::vector<PageIndex> pages = FindPagesByDevicePath(path);
  for (const PageIndex page : pages) {
    if (PageAt(page).form_id == form_id) return page;
  }
  return pages.empty() ? std::nullopt : std::optional(pages.front());
}

std::u16string DevicePathOf(const ControlRecord& link, EFI_STRING_ID id) {
  return id != 0 ? GetHiiString(link.handle, id).value_or(u"") : u"";
}

// Makes `parent` the parent of `child`, unless the way up from it would then never end.
void Adopt(const PageRecord& parent, PageRecord& child) {
  PageIndex ancestor = parent.index;
  for (size_t steps = 0; ancestor != kMainPage; ++steps) {
    if (ancestor == child.index || steps == PageCount()) return;
    ancestor = PageAt(ancestor).parent;
  }
  child.parent = parent.index;
}

// A link whose destination is its value, of which the standard default is known.
void ResolveByValue(const PageRecord& page, ControlRecord& link) {
  const auto target = ReadAt<EFI_HII_REF>(link.standard_default).value_or({});
  const std::u16string path = DevicePathOf(link, target.DevicePath);
  const auto found = !path.empty() ? FindByDevicePath(path, target.FormId)
                                   : FindByFormSet(page, target.FormSetGuid, target.FormId);
  const bool has_question = found && FindControlByQuestionId(*found, target.QuestionId);
  link.destination_page = has_question ? *found : page.index;
  link.destination_question = has_question ? target.QuestionId : link.prompt;
}

void ResolveByOpcode(const PageRecord& page, ControlRecord& link) {
  const auto target = link.opcode().As<EFI_IFR_REF>();
  auto found = FindByFormSet(page, target.FormSetId, target.FormId);
  if (found && PageAt(*found).handle != page.handle) Adopt(page, PageAt(*found));

  if (link.opcode().length() < kLengthWithDevicePath) {
    link.destination_page = found ? *found : FindOwnForm(page, target.FormId).value_or(kMainPage);
    return;
  }
  const std::u16string path = DevicePathOf(link, target.DevicePath);
  if (!path.empty()) found = FindByDevicePath(path, target.FormId);
  link.destination_page = found.value_or(page.index);
}

// The parser has settled the links with a form id and no more.
void ResolveRefTarget(const PageRecord& page, ControlRecord& control) {
  const Opcode opcode = control.opcode();
  if (opcode.code() != IfrOp::Ref) return;
  if (opcode.length() == sizeof(EFI_IFR_QUESTION_HEADER)) ResolveByValue(page, control);
  if (opcode.length() >= kLengthWithFormSet) ResolveByOpcode(page, control);
}

}  // namespace

void ResolveRefTargets() {
  for (const auto& page : AllPages()) {
    if (!page->InUse()) continue;
    for (ControlRecord& control : page->controls) ResolveRefTarget(*page, control);
  }
}

std::vector<PageIndex> FindPagesByDevicePath(std::u16string_view device_path) {
  std::vector<EFI_HII_HANDLE> handles;
  for (const FormPackageEntry& entry : Database().entries) {
    const auto text = GetHandleDevicePathText(entry.handle);
    if (text && *text == device_path) handles.push_back(entry.handle);
  }
  std::vector<PageIndex> pages;
  for (const auto& page : AllPages()) {
    if (std::find(handles.begin(), handles.end(), page->handle) != handles.end()) {
      pages.push_back(page->index);
    }
  }
  return pages;
}

}  // namespace engine
