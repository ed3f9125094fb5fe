#pragma once

#include <optional>
#include <string>
#include <vector>

#include "textui/controls/memo_control.h"
#include "textui/popups/message_services.h"
#include "textui/popups/popup_window.h"

namespace textui {

// A title, a wrapped message, and under it a row of buttons, a progress bar or nothing. Only over
// the graphical setup does it put the screen back when it goes.
class MessageBox : public PopupWindow {
 public:
  // BoxType::Custom needs one to kMaxCustomButtons buttons.
  explicit MessageBox(const MessageBoxContent& content);
  ~MessageBox() override;

  // Also flushes.
  EFI_STATUS Draw() override;
  EFI_STATUS HandleAction(InputAction& action) override;

  // The box keeps its size.
  void SetMessage(std::u16string_view message) { memo_.SetText(message); }
  void SetProgress(uint64_t percent);

  // Set by Enter on a button, and by Esc.
  std::optional<uint8_t> choice() const { return choice_; }

 private:
  void LoadLabels(std::span<const EFI_STRING_ID> custom);
  void ChooseSize(std::u16string_view message);
  bool LabelsFit() const;
  // Counted from the box's left edge.
  size_t LabelColumn(size_t index) const;
  std::u16string_view ShownLabel(size_t index) const;
  void DrawButtons(size_t row) const;
  void DrawProgressBar(size_t row) const;

  BoxType buttons_;
  MemoControl memo_;
  std::vector<std::u16string> labels_;
  uint8_t selected_ = 0;
  size_t percent_ = 0;
  std::optional<uint8_t> choice_;
};

}  // namespace textui
