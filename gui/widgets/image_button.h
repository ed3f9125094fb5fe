#pragma once

#include "gui/widgets/image_view.h"

namespace gui {

// A picture that reports Commit for a click or Enter, and that its owner can mark as checked. The
// four image ids, all of the normal look's package, mean:
//
//   ImageId         at rest        ImageIdFocused        under the pointer, or focused
//   ImageIdHover    checked        ImageIdHoverFocused   checked and under the pointer
//
// Checked and focused, it shows the focused picture over the checked one.
class CImageButton final : public CImageView {
 public:
  using CImageView::CImageView;

  bool IsChecked() const { return checked_; }
  void SetChecked(bool checked);

  void Activate() override;
  void RefreshAppearance() override;

  void OnClick(const PointerInput& input) override;
  bool OnAction(EngineAction action) override { return ActivateOnEnter(action); }

 private:
  bool ShowPicture(Look look, CLayer& layer);

  bool checked_ = false;
};

}  // namespace gui
