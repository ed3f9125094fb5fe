#include "gui/input/pointer_dispatcher.h"

#include <cstdlib>
#include <utility>

#include "base/resident.h"
#include "gui/core/application.h"
#include "gui/input/focus_chain.h"
#include "gui/scene/layer.h"

namespace gui {
namespace {

using platform::Point;

PointerInput RelativeTo(const CLayer& layer, Point position, CLayer* hit) {
  return {position.x - layer.GetAbsoluteX(), position.y - layer.GetAbsoluteY(), hit};
}

}  // namespace

CPointerDispatcher::CPointerDispatcher() = default;

CPointerDispatcher::~CPointerDispatcher() = default;

CLayer* CPointerDispatcher::GetRootLayer() const { return root_.get(); }

void CPointerDispatcher::SetRootLayer(CLayer* root) { root_ = root; }

void CPointerDispatcher::OnPointerMove(Point position) {
  press_.reset();
  pointer_ = position;
  const WeakRef<CLayer> hit = Hit(position);
  if (hovered_ && hovered_ != hit.get()) {
    CLayer& left = *std::exchange(hovered_, {});
    left.PointerLeave(RelativeTo(left, position, hit.get()));
  }
  if (captured_) {
    captured_->Drag(RelativeTo(*captured_, position, hit.get()));
  } else if (hit) {
    hovered_ = hit;
    hit->PointerOver(RelativeTo(*hit, position, hit.get()));
  }
}

// Unlike a move, it leaves a press, a drag and an unchanged hover alone.
void CPointerDispatcher::RefreshHover() {
  if (captured_ || !pointer_) return;
  const Point position = *pointer_;
  const WeakRef<CLayer> hit = Hit(position);
  if (hit == hovered_.get()) return;
  if (hovered_) {
    CLayer& left = *std::exchange(hovered_, {});
    left.PointerLeave(RelativeTo(left, position, hit.get()));
  }
  if (hit) {
    hovered_ = hit;
    hit->PointerOver(RelativeTo(*hit, position, hit.get()));
  }
}

void CPointerDispatcher::OnButton1Down(Point position) {
  CLayer* hit = Hit(position);
  if (hit == nullptr) return;
  captured_ = hit;
  captured_by_button2_ = false;
  press_ = position;
  hit->PointerDown(RelativeTo(*hit, position, hit));
}

void CPointerDispatcher::OnButton1Up(Point position) {
  const std::optional<Point> press = std::exchange(press_, {});
  Release(position, press && std::abs(position.x - press->x) <= kClickTolerance &&
                        std::abs(position.y - press->y) <= kClickTolerance);
}

// A layer that the first button holds keeps it, so that its release reaches it.
void CPointerDispatcher::OnButton2Down(Point position) {
  if (captured_) return;
  captured_ = Hit(position);
  captured_by_button2_ = static_cast<bool>(captured_);
}

void CPointerDispatcher::OnButton2Up(Point /*position*/) {
  if (std::exchange(captured_by_button2_, false)) captured_.reset();
}

void CPointerDispatcher::OnButton3(Point position) {
  if (CLayer* hit = Hit(position)) hit->Button3Down(RelativeTo(*hit, position, hit));
}

void CPointerDispatcher::ForgetHover() { hovered_.reset(); }

void CPointerDispatcher::CancelCapture() { Release({}, false); }

CLayer* CPointerDispatcher::Hit(Point position) const {
  return root_ ? root_->HitTest(position.x, position.y, HitFilter::PointerTargets) : nullptr;
}

// Each handler may remove any of the three layers.
void CPointerDispatcher::Release(Point position, bool is_click) {
  const WeakRef<CLayer> pressed = std::exchange(captured_, {});
  if (std::exchange(captured_by_button2_, false) || !pressed) return;
  const WeakRef<CLayer> hit = Hit(position);
  CLayer* focused = GetFocusChain().GetCurrent();
  const bool focus_is_elsewhere = focused != nullptr && pressed != focused;

  if (focus_is_elsewhere && hit) focused->PressedElsewhere(RelativeTo(*hit, position, hit.get()));
  if (pressed) pressed->PointerUp(RelativeTo(*pressed, position, hit.get()));
  if (!is_click) return;
  if (focus_is_elsewhere) GuiSetFocus(pressed.get());
  if (pressed) pressed->Click(RelativeTo(*pressed, position, hit.get()));
}

CPointerDispatcher& GetPointerDispatcher() { return Resident<CPointerDispatcher>(); }

void GuiCancelPointerCapture() {
  GetPointerDispatcher().CancelCapture();
  GetGuiApplication().DropPointerListeners();
}

}  // namespace gui
