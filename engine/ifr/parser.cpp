#include "engine/ifr/parser.h"

#include <algorithm>

#include "engine/ifr/conditions.h"
#include "engine/ifr/control_builder.h"
#include "engine/ifr/fields.h"
#include "engine/ifr/form_id_map.h"
#include "engine/ifr/form_set_header.h"
#include "engine/ifr/varstore_map.h"

namespace engine {
namespace {

constexpr size_t kSupportedControls = 65534;
// A form set beyond these is refused before it can use up the memory.
constexpr size_t kMaxFormsInSet = 4096;
constexpr size_t kMaxControlsInSet = 100'000;

// An opcode that is cut short would read as zeros, and so name the wrong store or offset.
bool HasItsFields(Opcode opcode) {
  if (IsQuestion(opcode.code())) return opcode.length() >= sizeof(EFI_IFR_QUESTION_HEADER);
  switch (opcode.code()) {
    case IfrOp::Form:
      return opcode.length() >= sizeof(EFI_IFR_FORM);
    case IfrOp::FormMap:
      return opcode.length() >= sizeof(EFI_IFR_FORM_MAP) + sizeof(EFI_IFR_FORM_MAP_METHOD);
    case IfrOp::Varstore:
      return opcode.length() >= sizeof(EFI_IFR_VARSTORE);
    case IfrOp::VarstoreNameValue:
      return opcode.length() >= sizeof(EFI_IFR_VARSTORE_NAME_VALUE);
    case IfrOp::VarstoreEfi:
      return opcode.length() >= offsetof(EFI_IFR_VARSTORE_EFI, Size);
    default:
      return true;
  }
}

EFI_STATUS CheckOpcodes(Opcode form_set) {
  size_t controls = 0;
  for (const Opcode opcode : form_set.Descendants()) {
    if (!HasItsFields(opcode)) return EFI_INVALID_PARAMETER;
    if (GetControlType(opcode) && ++controls > kMaxControlsInSet) return EFI_OUT_OF_RESOURCES;
  }
  return EFI_SUCCESS;
}

Opcode OutermostCondition(Opcode opcode) {
  Opcode outermost;
  for (Opcode scope = opcode.Parent(); scope; scope = scope.Parent()) {
    if (IsCondition(scope.code())) outermost = scope;
  }
  return outermost;
}

// The slots of unused pages of the same form first, then new ones.
Result<std::vector<PageIndex>> ChoosePages(const Guid& form_set, std::span<const Opcode> forms,
                                           const FormTables& tables) {
  std::vector<std::pair<uint16_t, PageIndex>> unused;
  for (const auto& page : tables.pages) {
    if (page->index != kMainPage && !page->InUse() && page->form_set.guid == form_set) {
      unused.emplace_back(page->form_id, page->index);
    }
  }
  std::sort(unused.begin(), unused.end());

  std::vector<PageIndex> chosen;
  size_t next = tables.pages.size();
  for (const Opcode form : forms) {
    const auto slot =
        std::lower_bound(unused.begin(), unused.end(), std::pair(GetFormId(form), kMainPage));
    if (slot != unused.end() && slot->first == GetFormId(form)) {
      chosen.push_back(slot->second);
      unused.erase(slot);
    } else {
      if (next >= kNoPage) return Error(EFI_OUT_OF_RESOURCES);
      chosen.push_back(next++);
    }
  }
  return chosen;
}

void ReadFormTitle(Opcode form, PageRecord& page) {
  if (form.code() == IfrOp::Form) {
    page.title = GetTitleStringId(form);
    return;
  }
  using Method = EFI_IFR_FORM_MAP_METHOD;
  page.title = form.As<Method>(sizeof(EFI_IFR_FORM_MAP)).MethodTitle;
  for (size_t at = sizeof(EFI_IFR_FORM_MAP); at < form.length(); at += sizeof(Method)) {
    if (form.As<Guid>(at + offsetof(Method, MethodIdentifier)) != kStandardFormMapGuid) continue;
    page.title = form.As<Method>(at).MethodTitle;
    page.flags.standard_form_map = true;
    return;
  }
}

bool HasStorageExpressions(Opcode question) {
  return question.Find(IfrOp::Read) || question.Find(IfrOp::Write) || question.Find(IfrOp::Map);
}

// Turns the body of one form into the controls of its page.
class FormParser {
 public:
  FormParser(const Ref<FormPackage>& package, const FormIdMap& forms, VarstoreMap& varstores,
             PageRecord& page)
      : package_(package), forms_(forms), varstores_(varstores), page_(page) {}

  void ParseFormBody(Opcode form) {
    const uint32_t end = form.EndOffset();
    for (Opcode opcode = form.Next(); opcode && opcode.offset() < end; ++opcodes_seen_) {
      const auto type = GetControlType(opcode);
      if (VarstoreMap::IsVarstore(opcode.code())) varstores_.AddVarstore(opcode);
      if (opcode.code() == IfrOp::Locked) locked_ = true;
      if (opcode.code() == IfrOp::ModalTag) page_.flags.modal = true;

      if (IsCheck(opcode.code())) {
        AddCheck(opcode);
      } else if (type) {
        AddStatement(opcode, *type);
      }
      opcode = type ? opcode.NextSibling() : opcode.Next();
    }
  }

 private:
  ControlRecord NewControl(ControlType type, Opcode condition) const {
    ControlRecord control;
    control.handle = page_.handle;
    control.type = type;
    control.page = page_.index;
    control.key = opcodes_seen_;
    control.flags.read_only = locked_;
    control.package = package_;
    control.condition_offset = condition.offset();
    return control;
  }

  void AddStatement(Opcode opcode, ControlType type) {
    ControlRecord control = NewControl(type, OutermostCondition(opcode));
    control.opcode_offset = opcode.offset();
    BuildControlRecord(control);
    control.flags.storage_expressions =
        page_.flags.standard_form_map && HasStorageExpressions(opcode);
    if (opcode.code() == IfrOp::Ref) {
      const auto link = opcode.As<EFI_IFR_REF>();
      control.destination_page = forms_.FindFormPage(link.FormId);
      control.destination_question = link.QuestionId;
    } else if (IsQuestion(opcode.code())) {
      const auto place = varstores_.MapQuestionVariable(opcode);
      control.variable = place.variable;
      control.offset = place.offset;
    }
    page_.controls.push_back(std::move(control));

    for (const Opcode inner : opcode.Descendants()) {
      if (!IsCheck(inner.code())) continue;
      ++opcodes_seen_;
      AddCheck(inner);
    }
  }

  void AddCheck(Opcode check) {
    page_.controls.push_back(NewControl(*GetControlType(check), check));
  }

  const Ref<FormPackage>& package_;
  const FormIdMap& forms_;
  VarstoreMap& varstores_;
  PageRecord& page_;
  bool locked_ = false;
  uint16_t opcodes_seen_ = 0;
};

// Decides where a root form of a form set without compiled pages is offered.
void PlaceRootForm(PageRecord& page, const ParseContext& context) {
  const Guid& guid = page.form_set.guid;
  const bool on_demand = guid == kDriverHealthFormSetGuid || guid == kUserCredentialFormSetGuid;
  if (context.request != nullptr) {
    const auto& requested = context.request->form_set;
    page.flags.not_top_level = requested ? *requested != guid : on_demand;
    return;
  }
  page.flags.not_top_level = true;
  if (on_demand) return;
  page.flags.driver_page = true;
  page.parent = context.designated_parent_page;
}

Ref<PageRecord> StartPage(Opcode form_set, Opcode form, const FormSetRecord& record,
                          PageIndex index, PageIndex parent, const ParseContext& context) {
  auto page = MakeRef<PageRecord>();
  page->handle = context.handle;
  page->form_set = record;
  page->form_id = GetFormId(form);
  page->index = index;
  page->parent = parent;
  ReadFormTitle(form, *page);
  if (!context.compiled && parent == kMainPage) {
    page->title = GetTitleStringId(form_set);
    PlaceRootForm(*page, context);
  }
  return page;
}

}  // namespace

EFI_STATUS ParseFormSet(const Ref<FormPackage>& package, const ParseContext& context,
                        FormTables& tables) {
  const Opcode form_set = package->First();
  if (form_set.code() != IfrOp::FormSet) return EFI_INVALID_PARAMETER;
  if (!HasSetupClass(form_set)) return EFI_ABORTED;
  TRY(CheckOpcodes(form_set));

  const FormSetRecord record = ReadFormSetClass(form_set);
  const std::vector<Opcode> top_level = ListFormSetLevel(form_set);
  std::vector<Opcode> forms;
  std::copy_if(top_level.begin(), top_level.end(), std::back_inserter(forms),
               [](Opcode opcode) { return IsForm(opcode.code()); });
  if (forms.size() > kMaxFormsInSet) return EFI_OUT_OF_RESOURCES;
  const FormIdMap map(record.guid, forms, TRY(ChoosePages(record.guid, forms, tables)));

  VarstoreMap varstores(record.guid, context, tables);
  for (const Opcode opcode : top_level) {
    if (VarstoreMap::IsVarstore(opcode.code())) varstores.AddVarstore(opcode);
  }

  for (size_t i = 0; i < forms.size(); ++i) {
    const auto page =
        StartPage(form_set, forms[i], record, map.PageOf(i), map.ParentOf(i), context);
    FormParser(package, map, varstores, *page).ParseFormBody(forms[i]);
    if (page->controls.size() >= kSupportedControls) {
      context.host.ReportUnrecoverableError(u"Reached Quarn Maximum supported Controls");
    }
    if (page->index == tables.pages.size()) tables.pages.emplace_back();
    tables.pages[page->index] = page;
  }
  if (!forms.empty()) tables.AddMainPageEntry(MakeMainPageEntry(context.handle, map.PageOf(0)));

  const bool hidden_health_forms =
      record.guid == kDriverHealthFormSetGuid && !context.compiled && context.request == nullptr;
  return hidden_health_forms ? EFI_ABORTED : EFI_SUCCESS;
}

}  // namespace engine
