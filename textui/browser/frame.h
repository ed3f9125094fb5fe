#pragma once

#include "protocols/engine_action.h"
#include "textui/layout/frame_base.h"

namespace textui {

// One area of the screen: a column of controls, scrolled by whole controls, with the focus.
class Frame final : public FrameBase {
 public:
  using FrameBase::FrameBase;

  EFI_STATUS AddControl(const engine::ControlRecord& record) override;
  EFI_STATUS Draw() override;
  EFI_STATUS HandleAction(InputAction& action) override;

  // Null when none has it.
  const Control* FocusedControl() const { return focused_ ? controls_[*focused_].get() : nullptr; }
  bool IsEditing() const { return focused_ && FocusedControl()->editing(); }

  // Scrolls to the top, and gives the focus to the first control that takes it.
  void FocusFirst();
  void FocusQuestion(uint16_t question_id);

  // For the frames that hold one memo.
  void SetText(EFI_HII_HANDLE handle, EFI_STRING_ID id);

 private:
  enum class Direction { Up, Down };

  EFI_STATUS FrameFillPageControls(const engine::PageRecord& page) override;
  Result<MemoControl*> FrameAddMemoControl() override;

  bool FrameFocusControl(size_t index);
  // The first control of the window that takes the focus, from `index` on in that direction.
  bool FocusFrom(size_t index, Direction direction);
  void DropFocus();
  std::optional<size_t> FindVisible(size_t index, Direction direction) const;
  // Lays the window so that it starts, or ends, with that control.
  void StartWindowAt(size_t index);
  void EndWindowAt(size_t index);

  EFI_STATUS Navigate(EngineAction code);
  EFI_STATUS FrameMoveFocus(Direction direction);
  void FramePageUp();
  void FramePageDown();

  // Returns the rows that all visible controls take.
  size_t SizeControls();
  void PlaceControls();
  void DrawScrollBar(size_t total_rows) const;

  MemoControl* memo_ = nullptr;
};

}  // namespace textui
