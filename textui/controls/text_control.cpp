#include "textui/controls/text_control.h"

#include <algorithm>

#include "engine/hii/strings.h"
#include "engine/ifr/fields.h"
#include "textui/input/input_action.h"
#include "uefi/simple_text_output.h"

namespace textui {

std::u16string TextControl::SecondText() const {
  return Text(engine::GetSecondTextStringId(record_.opcode()));
}

EFI_STATUS TextControl::Draw() {
  if (!engine::GetHiiString(record_.handle, record_.prompt)) return EFI_UNSUPPORTED;
  const Look look = TRY(CurrentLook());
  const uint8_t grey = colours_.control_background | EFI_DARKGRAY;
  DrawPrompt(grey);
  DrawBlock(ValueLeft(), ValueWidth(), SecondText(), grey);
  return look.status;
}

// Success has the frame drawn again, with the texts as they are by then.
EFI_STATUS TextControl::HandleAction(InputAction& action) {
  return action.kind == ActionKind::Timer && CountDownToRefresh() ? EFI_SUCCESS : EFI_UNSUPPORTED;
}

Result<size_t> TextControl::GetHeight(const FrameLayout* frame) {
  return std::max(TRY(FormControl::GetHeight(frame)), CountLines(SecondText(), ValueWidth()));
}

}  // namespace textui
