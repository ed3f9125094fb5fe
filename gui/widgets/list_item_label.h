#pragma once

#include <functional>

#include "gui/widgets/text_label.h"

namespace gui {

// A row of an option list. The list keeps the keyboard focus itself, and calls a row's OnFocusIn
// and OnFocusOut to switch its highlight.
class CListItemLabel : public CTextLabel {
 public:
  CListItemLabel(CLayer& parent, int width);

  void SetActivateCallback(std::function<void()> callback) { on_activate_ = std::move(callback); }

  void ApplyProperties(Properties properties) override;
  CLayer* GetContentLayer() override { return nullptr; }
  void Activate() override;

  // Activates the row in any state.
  void OnClick(const PointerInput& /*input*/) override { Activate(); }
  void OnFocusIn() override;
  void OnRemoved() override;

 private:
  std::function<void()> on_activate_;
};

}  // namespace gui
