#pragma once

#include "gui/layouts/wrap_layout.h"
#include "gui/widgets/reorder_area.h"
#include "gui/widgets/widget.h"

namespace gui {

// Children in wrapping rows, which the user can drag sideways past each other. The focus chain
// follows their order from left to right.
class CReorderPanel final : public CWidget {
 public:
  explicit CReorderPanel(CLayer& parent);

  void ApplyProperties(Properties properties) override;
  CLayer* GetContentLayer() override { return &area_.GetLayer(); }

  bool OnAction(EngineAction action) override;
  void HandleEvent(LayerEvent event) override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;

 private:
  CReorderArea& area_;
  Ref<CWrapLayout> layout_ = MakeRef<CWrapLayout>();
};

}  // namespace gui
