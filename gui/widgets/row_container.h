#pragma once

#include <cstdint>
#include <optional>

#include "gui/layouts/row_layout.h"
#include "gui/widgets/navigation.h"
#include "gui/widgets/widget.h"

namespace gui {

// Which keys move the focus among a row's own widgets; the others go up to the page.
enum class RowMode : uint8_t {
  NoKeys = 0,
  ArrowsAndTab = 1,
  Arrows = 2,
  ArrowsFromEnd = 3,  // Also places the widgets from the right, like a dialog's buttons.
};

// One line of a setup page: widgets side by side, over a highlight that shows when one of them has
// the focus or the pointer. With a CornerRadius the highlight is the row's box. It reports
// RowFocus.
class CRowContainer final : public CWidget {
 public:
  explicit CRowContainer(CLayer& parent);

  const CLayer& GetHighlightLayer() const { return highlight_; }

  void ApplyProperties(Properties properties) override;
  CLayer* GetContentLayer() override { return &row_; }
  bool HasDrawing() const override { return HasBox(); }

  bool OnAction(EngineAction /*action*/) override { return false; }
  void HandleEvent(LayerEvent event) override;
  void OnYChanged() override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;

 private:
  void MoveFocusOrPassOn(LayerEvent key, Direction direction, bool moves);
  void OnFocusEntered();
  void OnFocusLeft();
  bool HighlightsWithBox() const { return GetBox().corner_radius > 0; }
  void ShowHighlight();
  void HideHighlight();

  CLayer& highlight_;
  CLayer& row_;
  Ref<CRowLayout> layout_ = MakeRef<CRowLayout>();
  std::optional<int> applied_extent_;
  RowMode mode_ = RowMode::NoKeys;
  bool holds_focus_ = false;
};

}  // namespace gui
