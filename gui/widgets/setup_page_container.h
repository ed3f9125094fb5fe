#pragma once

#include "gui/widgets/page_container.h"

namespace gui {

// The frame of a setup screen. Left and Right from anywhere inside go to its row of tabs, which is
// its first horizontal list. When the focus enters one of its page containers it reports
// FocusedItem. It takes no keys itself.
class CKestoSetupPageContainer final : public CPageContainer {
 public:
  static constexpr ViewClass kClass{"CKestoSetupPageContainer"};

  explicit CKestoSetupPageContainer(CLayer& parent);

  bool OnAction(EngineAction /*action*/) override { return false; }
  void HandleEvent(LayerEvent event) override;

 private:
  void SteerTabs(EngineAction action);
  void ReportFocusedItem();

  bool steering_tabs_ = false;
};

}  // namespace gui
