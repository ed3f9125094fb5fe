#pragma once

#include <span>
#include <vector>

#include "engine/ifr/opcode.h"
#include "engine/model/control_record.h"

namespace engine {

// Where the forms of one form set go in the page table, and which form is the parent of which.
class FormIdMap {
 public:
  // `pages[i]` is the page of `forms[i]`. A form's parent is the last form that links to it; the
  // first form has none, and becomes the parent of any form whose ancestors run in a circle.
  FormIdMap(const Guid& form_set, std::span<const Opcode> forms, std::span<const PageIndex> pages);

  // kMainPage when the form set has no such form.
  PageIndex FindFormPage(uint16_t form_id) const;

  // Forms are counted in the order in which they were given.
  PageIndex PageOf(size_t form) const { return pages_[form]; }
  PageIndex ParentOf(size_t form) const {
    return parents_[form] != kNoForm ? pages_[parents_[form]] : kMainPage;
  }

 private:
  static constexpr size_t kNoForm = ~size_t{0};

  size_t FindForm(uint16_t form_id) const;
  void CutLoops();

  std::vector<PageIndex> pages_;
  std::vector<size_t> parents_;
  std::vector<std::pair<uint16_t, size_t>> forms_by_id_;
};

}  // namespace engine
