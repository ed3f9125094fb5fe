#pragma once

#include "gui/widgets/titled_button.h"

namespace gui {

// A row with two commands, both reported as Commit with their number. Its marker, which shows at
// the right edge under the pointer, and the Delete key send kMarkerCommand; the third button
// elsewhere on it, and F4, send kMainCommand. Enter does nothing.
class CMarkerButton final : public CTitledButton {
 public:
  static constexpr uint64_t kMarkerCommand = 0;
  static constexpr uint64_t kMainCommand = 3;

  explicit CMarkerButton(CLayer& parent);

  CLayer& GetMarkerLayer() const { return marker_; }

  void ApplyProperties(Properties properties) override;
  void Activate() override { SendCommand(kMainCommand); }
  void RefreshAppearance() override;

  void OnClick(const PointerInput& input) override;
  void OnButton3(const PointerInput& input) override;
  void OnPointerOver(const PointerInput& input) override;
  bool OnAction(EngineAction action) override;
  void OnWidthChanged() override;
  void OnHeightChanged() override;

 private:
  void OnHoverChanged(const PointerInput& input) override { PassHoverToParent(input); }
  bool IsInMarkerZone(const PointerInput& input) const;
  void SendCommand(uint64_t command);

  CLayer& marker_;
  uint16_t marker_image_ = 0;
  uint16_t lit_marker_image_ = 0;
  bool on_marker_ = false;
};

}  // namespace gui
