#pragma once

#include <memory>
#include <optional>

#include "engine/model/options.h"
#include "textui/controls/form_control.h"
#include "textui/popups/popup_list.h"

namespace textui {

// A one-of or a checkbox: Enter lists the options, and + and - step through them.
class PopupSelectionControl : public FormControl {
 public:
  EFI_STATUS Initialize(const engine::ControlRecord& record) override;
  EFI_STATUS Draw() override;
  EFI_STATUS HandleAction(InputAction& action) override;

 protected:
  // Lists the options again, and finds the stored answer among them.
  virtual void Synchronise();
  virtual void DrawValue(const Look& look) const;
  virtual EFI_STATUS HandlePopupAction(InputAction& action);
  // `chosen` is nothing after Esc.
  virtual void OnPopupDone(std::optional<size_t> chosen);
  virtual EFI_STATUS Step(bool is_plus);
  virtual void PreparePopup() {}

  std::u16string Bracketed(size_t option) const;

  engine::OptionList list_;
  size_t selected_ = 0;
  std::unique_ptr<PopupList> popup_;

 private:
  bool Select(Result<uint64_t> value);
  void RepairAnswer();
  void OpenPopup();
  std::optional<uint16_t> NeighbourInOrder(bool previous) const;

  bool popup_done_ = false;
  std::optional<size_t> popup_choice_;
};

}  // namespace textui
