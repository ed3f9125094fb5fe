#pragma once

#include "textui/controls/selection_control.h"

namespace textui {

// Shows each entry on a row of its own. In the pop-up, + and - or dragging move the current one.
class OrderedListControl final : public PopupSelectionControl {
 public:
  Result<size_t> GetHeight(const FrameLayout* frame) override;

 private:
  void Synchronise() override;
  void DrawValue(const Look& look) const override;
  void PreparePopup() override;
  EFI_STATUS HandlePopupAction(InputAction& action) override;
  void OnPopupDone(std::optional<size_t> chosen) override;
  EFI_STATUS Step(bool /*is_plus*/) override { return EFI_UNSUPPORTED; }

  size_t EntrySize() const;
  // Plus or Minus while the pointer drags the current entry away from its row.
  EngineAction DragCode(const InputAction& action);
  EFI_STATUS MoveCurrent(bool up);

  bool dragging_ = false;
};

}  // namespace textui
