#pragma once

#include "textui/controls/form_control.h"

namespace textui {

// A link to another page.
class SubmenuControl final : public FormControl {
 public:
  enum class Style { Marker, PressEnter, Bare };

  // A link is drawn in the scheme's control colours, not in those of a value.
  EFI_STATUS Initialize(const engine::ControlRecord& record) override;
  EFI_STATUS Draw() override;
  EFI_STATUS HandleAction(InputAction& action) override;
  Result<size_t> GetHeight(const FrameLayout* frame) override;

  void SetStyle(Style style) { style_ = style; }

 private:
  void DrawPressEnter(const Look& look) const;
  void Follow();

  Style style_ = Style::Marker;
};

}  // namespace textui
