/*
 * Moves a picture on by one step whenever a short animation cycle ends. OnCycleEnd advances the
 * angle and the frame together, whichever of them is in use, and asks for a repaint; Paint then
 * draws the image that GetShownImage picks. The frame mode sets the length of a cycle, and so the
 * speed.
 */
#include "gui/widgets/animated_image.h"

#include "gui/images/image_cache.h"
#include "platform/graphics/canvas.h"

namespace gui {
namespace {

// Frames count down from the first.
struct Sequence {
  uint16_t first_image;
  int frames;
};
// Shows the ids 1844 down to 1839; the long one runs from 1854 down to 1845.
constexpr Sequence kShortSequence{1844, 6};
constexpr Sequence kLongSequence{1854, 10};

constexpr uint32_t kDefaultMilliseconds = 50;
constexpr uint32_t kFastMilliseconds = 33;
constexpr uint32_t kMediumMilliseconds = 62;
constexpr uint32_t kSlowMilliseconds = 500;

// 15 steps make a full turn.
constexpr int kDegreesPerStep = 24;
constexpr int kFullTurn = 360;

}  // namespace

CAnimatedImage::CAnimatedImage(CLayer& parent)
    : CWidget(parent),
      animation_({.duration = kDefaultMilliseconds, .auto_reverse = true},
                 {.end = [this] { OnCycleEnd(); }}) {
  GetLayer().SetRepaintFlag(true);
}

void CAnimatedImage::SetSpinnerImage(uint16_t id) {
  spinner_image_ = id;
  GetLayer().Invalidate();
}

void CAnimatedImage::SetStillImage(uint16_t id) {
  still_image_ = id;
  GetLayer().Invalidate();
}

void CAnimatedImage::SetFrameMode(FrameMode mode) {
  uint32_t& interval = animation_.GetTiming().duration;
  switch (mode) {
    case FrameMode::SixFrames:
    case FrameMode::TenFrames:
      // The other modes leave this alone, so a sequence chosen earlier survives a change of speed.
      ten_frames_ = mode == FrameMode::TenFrames;
      [[fallthrough]];
    case FrameMode::Fast:
    case FrameMode::FastToo:
      interval = kFastMilliseconds;
      break;
    case FrameMode::Slow:
      interval = kSlowMilliseconds;
      break;
    case FrameMode::Medium:
      interval = kMediumMilliseconds;
      break;
  }
}

void CAnimatedImage::SetRunning(bool run) {
  // The count starts afresh on stopping as well as on starting.
  cycle_count_ = 0;
  if (run) {
    animation_.StartAnimation();
  } else {
    angle_ = 0;
    animation_.Stop();
  }
  GetLayer().Invalidate();
}

uint16_t CAnimatedImage::GetShownImage() const {
  if (spinner_image_ != 0) return spinner_image_;
  if (still_image_ != 0) return still_image_;
  const Sequence& sequence = ten_frames_ ? kLongSequence : kShortSequence;
  // The remainder matters after a change from ten frames to six: frame 8 becomes 2, which is id
  // 1842.
  return static_cast<uint16_t>(sequence.first_image - frame_ % sequence.frames);
}

// The owner hears last, because it may stop or remove the picture.
void CAnimatedImage::OnCycleEnd() {
  angle_ = (angle_ + kDegreesPerStep) % kFullTurn;
  frame_ = (frame_ + 1) % (ten_frames_ ? kLongSequence : kShortSequence).frames;
  GetLayer().Invalidate();
  ++cycle_count_;
  // Called through a copy, since the callback may lead to OnRemoved, which clears the member while
  // the call is still running.
  if (const auto callback = on_cycle_) callback(cycle_count_);
}

void CAnimatedImage::Paint(platform::Canvas& canvas) {
  CPanel::Paint(canvas);
  const Image image =
      GetImageCache().ImageCacheGetById(GetStyle().image[Look::Normal].package, GetShownImage());
  const platform::Rect area{0, 0, GetLayer().GetWidth(), GetLayer().GetHeight()};
  const auto saved = canvas.Save();
  // Turned about the middle of the layer, and the image is stretched to the layer's size.
  if (spinner_image_ != 0 && rotating_ && angle_ != 0) {
    canvas.Rotate(static_cast<float>(angle_),
                  ToFloat(platform::Point{area.right / 2, area.bottom / 2}));
  }
  canvas.DrawBitmapRect(*image, image->Bounds(), area, {.filter_bitmap = true});
}

void CAnimatedImage::OnRemoved() {
  CWidget::OnRemoved();
  animation_.Stop();
  on_cycle_ = nullptr;
}

}  // namespace gui
