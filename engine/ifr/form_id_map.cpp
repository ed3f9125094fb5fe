#include "engine/ifr/form_id_map.h"

#include <algorithm>

#include "engine/ifr/form_set_header.h"

namespace engine {
namespace {

constexpr size_t kFirstForm = 0;

// The form id of a link into its own form set, and 0 for any other opcode.
uint16_t LinkedFormId(Opcode opcode, const Guid& form_set) {
  if (opcode.code() != IfrOp::Ref) return 0;
  const auto target = opcode.As<Guid>(offsetof(EFI_IFR_REF, FormSetId));
  return target.IsNull() || target == form_set ? opcode.As<EFI_IFR_REF>().FormId : 0;
}

}  // namespace

FormIdMap::FormIdMap(const Guid& form_set, std::span<const Opcode> forms,
                     std::span<const PageIndex> pages)
    : pages_(pages.begin(), pages.end()), parents_(forms.size(), kNoForm) {
  for (size_t form = 0; form < forms.size(); ++form) {
    forms_by_id_.emplace_back(GetFormId(forms[form]), form);
  }
  std::sort(forms_by_id_.begin(), forms_by_id_.end());

  for (size_t form = 0; form < forms.size(); ++form) {
    for (const Opcode opcode : forms[form].Descendants()) {
      const uint16_t form_id = LinkedFormId(opcode, form_set);
      const size_t target = form_id != 0 ? FindForm(form_id) : kNoForm;
      if (target != kNoForm && target != kFirstForm && target != form) parents_[target] = form;
    }
  }
  CutLoops();
}

PageIndex FormIdMap::FindFormPage(uint16_t form_id) const {
  const size_t form = FindForm(form_id);
  return form != kNoForm ? pages_[form] : kMainPage;
}

size_t FormIdMap::FindForm(uint16_t form_id) const {
  const auto found =
      std::lower_bound(forms_by_id_.begin(), forms_by_id_.end(), std::pair(form_id, size_t{0}));
  return found != forms_by_id_.end() && found->first == form_id ? found->second : kNoForm;
}

void FormIdMap::CutLoops() {
  // The ancestors of the forms before `start` are known to end, so a walk may stop at any of them.
  std::vector<size_t> last_walk(parents_.size(), kNoForm);
  for (size_t start = 0; start < parents_.size(); ++start) {
    for (size_t form = start; form != kNoForm && form >= start; form = parents_[form]) {
      if (last_walk[form] == start) {
        parents_[start] = kFirstForm;
        break;
      }
      last_walk[form] = start;
    }
  }
}

}  // namespace engine
