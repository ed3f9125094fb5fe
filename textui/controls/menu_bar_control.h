#pragma once

#include <string>
#include <vector>

#include "engine/model/page_record.h"
#include "textui/controls/control.h"

namespace textui {

// The titles of the top pages. Left and Right go from one to the next.
class MenuBarControl final : public Control {
 public:
  // `record.page` is the page that the bar belongs to.
  EFI_STATUS Initialize(const engine::ControlRecord& record) override;
  EFI_STATUS Draw() override;
  EFI_STATUS HandleAction(InputAction& action) override;
  EFI_STATUS SetFocus(bool /*focused*/) override { return EFI_SUCCESS; }
  void SetSize(size_t width, size_t height) override;

 private:
  struct Span {
    size_t begin;
    size_t end;
  };

  std::u16string Label(size_t entry) const;
  // The titles that share the bar with the current one.
  Span CurrentScreen() const;

  std::vector<Ref<engine::PageRecord>> entries_;
  size_t current_ = 0;
  bool nested_ = false;  // The page lies below a top page.
  uint8_t current_attribute_ = 0;
};

}  // namespace textui
