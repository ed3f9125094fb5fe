#pragma once

#include "gui/text/text_view.h"
#include "gui/widgets/image_view.h"

namespace gui {

// A picture with its bound text on it: at LabelX and LabelY, or else in the middle.
class CLabeledImage final : public CImageView {
 public:
  explicit CLabeledImage(CLayer& parent);

  CTextView& GetTextView() const { return label_; }

  void ApplyProperties(Properties properties) override;
  void Bind(ItemValue value) override;

 private:
  static constexpr platform::Point kCentred{-1, -1};

  CTextView& label_;
  platform::Point label_position_ = kCentred;
};

}  // namespace gui
