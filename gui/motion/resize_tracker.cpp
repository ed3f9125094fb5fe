#include "gui/motion/resize_tracker.h"

#include "gui/core/application.h"
#include "gui/scene/layer.h"

namespace gui {

void ResizeTracker::Attach() {
  GuiApplication& application = GetGuiApplication();
  const platform::Point press = application.GetPointerPosition();
  grip_ = {target_.GetWidth() - press.x, target_.GetHeight() - press.y};
  if (!IsListening()) application.AddPointerListener(*this);
}

void ResizeTracker::Detach() {
  if (IsListening()) GetGuiApplication().RemovePointerListener(*this);
}

void ResizeTracker::OnPointerMove(platform::Point pointer) {
  if (HasHorizontal(axes_)) target_.SetWidth(limits_.horizontal.Clamp(pointer.x + grip_.x));
  if (HasVertical(axes_)) target_.SetHeight(limits_.vertical.Clamp(pointer.y + grip_.y));
}

}  // namespace gui
