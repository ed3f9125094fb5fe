#pragma once

#include <vector>

#include "engine/model/page_record.h"
#include "textui/browser/frame.h"

namespace textui {

class Application;

// One form on the whole screen: its controls, with the title, menu bar, help and legend round them.
class Page final : public UiObject {
 public:
  Page(Application& application, Ref<engine::PageRecord> record);

  EFI_STATUS Draw() override;
  // Afterwards the page may have been replaced, but it lives until the application's next action.
  EFI_STATUS HandleAction(InputAction& action) override;

  // Goes back the way the user came, or else to the parent. Not from an inconsistent page.
  EFI_STATUS Leave();

  const engine::PageRecord& record() const { return *record_; }
  Frame& controls_frame() const { return FrameOf(FrameType::Controls); }
  bool PageHasEditingControl() const { return controls_frame().IsEditing(); }

 private:
  Frame& FrameOf(FrameType type) const;
  void UpdateHelpFrame();
  EFI_STATUS Offer(InputAction& action);

  Application& application_;
  const Ref<engine::PageRecord> record_;
  std::vector<std::unique_ptr<Frame>> frames_;  // In drawing order.
};

}  // namespace textui
