#include "gui/motion/kinetic_scroller.h"

#include <algorithm>
#include <cstdlib>

#include "gui/motion/interpolate.h"
#include "gui/scene/layer.h"

namespace gui {
namespace {

constexpr double kShortestGlideSeconds = 0.5;

// Two reports in quick succession can suggest any speed; this one keeps distances within an int.
constexpr double kTopSpeed = 100'000;

int WholeSpeed(double speed) { return static_cast<int>(std::clamp(speed, -kTopSpeed, kTopSpeed)); }

double StoppingSeconds(int speed) { return std::abs(speed) / CKineticScroller::kDeceleration; }

int RestingPlace(int start, int speed, int page) {
  const int end = static_cast<int>(start + speed * StoppingSeconds(speed) / 2);
  if (page == 0) return end;
  const int step = speed < 0 ? -page : page;
  return step * ((end + step / 2) / step);
}

}  // namespace

CKineticScroller::CKineticScroller(CLayer& layer, DragAxes axes)
    : layer_(layer),
      tracker_(layer, axes),
      glide_({.easing = EaseOutQuad}, {.step = [this](double eased) { Step(eased); }}) {}

void CKineticScroller::BeginDrag() {
  glide_.Stop();
  tracker_.Attach();
}

void CKineticScroller::Fling() {
  const Velocity velocity = tracker_.Detach();
  const platform::Point speed{WholeSpeed(velocity.x), WholeSpeed(velocity.y)};
  const DragAxes axes = tracker_.GetAxes();
  if (!(HasHorizontal(axes) && speed.x != 0) && !(HasVertical(axes) && speed.y != 0)) return;

  from_ = {layer_.GetX(), layer_.GetY()};
  to_ = {RestingPlace(from_.x, speed.x, page_.x), RestingPlace(from_.y, speed.y, page_.y)};
  const double seconds =
      std::max({StoppingSeconds(speed.x), StoppingSeconds(speed.y), kShortestGlideSeconds});
  glide_.GetTiming().duration = static_cast<uint32_t>(seconds * 1000);
  glide_.StartAnimation();
}

void CKineticScroller::Stop() {
  tracker_.Detach();
  glide_.Stop();
}

void CKineticScroller::Step(double eased) { tracker_.MoveTarget(Interpolate(from_, to_, eased)); }

}  // namespace gui
