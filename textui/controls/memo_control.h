#pragma once

#include <optional>
#include <string>

#include "textui/controls/control.h"

namespace textui {

// A block of wrapped text: a subtitle, a frame's text or the message of a box. In the help frame
// it scrolls.
class MemoControl : public Control {
 public:
  // Shows the record's prompt, left-aligned.
  EFI_STATUS Initialize(const engine::ControlRecord& record) override;
  EFI_STATUS Draw() override;
  EFI_STATUS HandleAction(InputAction& action) override;
  Result<size_t> GetHeight(const FrameLayout* frame) override;

  // Shows an HII string, fetched at each draw.
  void SetString(EFI_HII_HANDLE handle, EFI_STRING_ID id);
  // Shows a fixed text.
  void SetText(std::u16string_view text) { fixed_text_ = text; }
  EFI_STATUS SetJustification(Justification justification);

 private:
  std::u16string Text() const;

  std::optional<std::u16string> fixed_text_;
  Justification justification_ = Justification::Centre;
  size_t first_line_ = 0;
};

}  // namespace textui
