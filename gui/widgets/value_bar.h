#pragma once

#include "gui/widgets/widget.h"

namespace gui {

// A bar that is filled to a bound Share, or to a bound number of percent. Background is the colour
// of the empty part and BarColour that of the filled one; with a CornerRadius both are rounded.
class CValueBar final : public CWidget {
 public:
  explicit CValueBar(CLayer& parent) : CWidget(parent) {}

  // At most 100.
  int GetPercent() const { return percent_; }

  void ApplyProperties(Properties properties) override;
  // Binding nothing at all leaves the bar as it is.
  void Bind(ItemValue value) override;
  void SetState(WidgetState state) override;
  CLayer* GetContentLayer() override { return &GetLayer(); }
  void Paint(platform::Canvas& canvas) override;

 private:
  platform::Colour track_colour_ = platform::kWhite;
  platform::Colour bar_colour_ = 0xFFF08040;
  int percent_ = 0;
};

}  // namespace gui
