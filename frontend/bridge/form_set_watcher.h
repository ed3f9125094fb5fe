#pragma once

#include "engine/model/dynamic_form_sets.h"

namespace frontend {

// Follows the form sets that drivers add, rewrite and remove, for as long as it lives.
class FormSetWatcher final : public engine::FormSetObserver {
 public:
  FormSetWatcher() { engine::SetFormSetObserver(this); }
  ~FormSetWatcher() override { engine::SetFormSetObserver(nullptr); }
  FormSetWatcher(const FormSetWatcher&) = delete;
  FormSetWatcher& operator=(const FormSetWatcher&) = delete;

  // A page takes its controls from the engine each time that it is shown, so the pages that are
  // not on the screen need nothing.
  void HidePage(const engine::PageRecord& /*page*/) override {}
  void BuildPage(engine::PageIndex /*page*/) override {}

  void RebindPageControls() override;
  void ShowPage(engine::PageIndex page) override;
  void RedrawCurrentPage() override;
};

}  // namespace frontend
