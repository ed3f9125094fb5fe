#include "textui/controls/control.h"

namespace textui {
namespace {

bool NeedsOpcode(engine::ControlType type) {
  using engine::ControlType;
  return type != ControlType::Label && type != ControlType::Subtitle &&
         type != ControlType::MenuBar;
}

}  // namespace

EFI_STATUS Control::Initialize(const engine::ControlRecord& record) {
  if (!record.flags.usable || (NeedsOpcode(record.type) && !record.opcode())) {
    return EFI_UNSUPPORTED;
  }
  record_ = record;
  return EFI_SUCCESS;
}

void Control::SetPosition(size_t left, size_t top) {
  rect_.left = left;
  rect_.top = top;
}

void Control::SetSize(size_t width, size_t height) {
  rect_.width = width;
  rect_.height = height;
}

void Control::SetColours(uint8_t foreground, uint8_t background) {
  if (foreground != 0) foreground_ = foreground;
  if (background != 0) background_ = background;
}

bool Control::CountDownToRefresh() {
  const uint8_t period = record_.flags.refresh_period;
  if (period == 0 || ++ticks_since_refresh_ < period) return false;
  ticks_since_refresh_ = 0;
  return true;
}

}  // namespace textui
