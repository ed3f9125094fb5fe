#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/model/page_record.h"
#include "textui/controls/control.h"

namespace textui {

class MemoControl;

// What the screen layout asks of a frame of the page browser: that it is filled according to its
// type, and that it knows which of its controls fit.
class FrameBase : public UiObject {
 public:
  enum class RangeEnd { First, Last };

  explicit FrameBase(const FrameLayout& layout) : layout_(layout) {}

  // The controls made here take the frame's background.
  EFI_STATUS InitFrameByType(const engine::PageRecord& page);
  // Makes the control for the record's type and appends it to `controls_`.
  virtual EFI_STATUS AddControl(const engine::ControlRecord& record) = 0;
  // A label of the driver's own strings; it gets the focus when no control has it yet.
  EFI_STATUS AddLabelControl(StringId prompt, StringId help);

  // Computes that end of the visible range from the other. Hidden controls take no room.
  void ComputeVisibleRange(RangeEnd end);

  const FrameLayout& layout() const { return layout_; }

 protected:
  virtual EFI_STATUS FrameFillPageControls(const engine::PageRecord& page) = 0;
  // Appends the memo that fills a title, help, legend or version frame.
  virtual Result<MemoControl*> FrameAddMemoControl() = 0;

  FrameLayout layout_;
  std::vector<std::unique_ptr<Control>> controls_;
  std::optional<size_t> focused_;
  size_t first_visible_ = 0;
  size_t last_visible_ = 0;

 private:
  EFI_STATUS AddText(Justification justification);
  EFI_STATUS AddMenuBar(const engine::PageRecord& page);
};

// Whether the control takes room in a frame: it is normal or greyed out.
bool IsVisible(const Control& control);

}  // namespace textui
