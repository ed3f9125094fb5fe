#include "gui/scene/compositor.h"

#include <algorithm>

#include "platform/graphics/canvas.h"
#include "platform/graphics/transform.h"

namespace gui {
namespace {

using platform::Bitmap;
using platform::kOpaque;
using platform::Point;
using platform::Rect;

// The stage inside a rotated subtree, where any part may be turned onto the screen.
constexpr int kFar = 1 << 29;
constexpr Rect kEverywhere{-kFar, -kFar, kFar, kFar};

uint8_t Multiplied(uint8_t a, uint8_t b) { return a * b / kOpaque; }

CDrawingSurface SurfaceFor(const Rect& area) { return {area.Width(), area.Height()}; }

// Whether every pixel of the area, in the picture's coordinates, is opaque. A card with rounded
// corners is opaque inside them, and hides what lies under its rows. Every row is looked at even
// when the first fails: the runs found are kept, and drawing copies them instead of blending.
bool IsOpaqueOver(const Bitmap& picture, const Rect& area) {
  if (picture.IsOpaque()) return true;
  bool covered = true;
  for (int y = area.top; y < area.bottom; ++y) {
    const Bitmap::Run run = picture.OpaqueRun(y);
    covered = covered && run.left <= area.left && run.right >= area.right;
  }
  return covered;
}

}  // namespace

void Compositor::Composite(CLayer& screen_layer, Bitmap& screen, const Rect& area) {
  Compositor compositor(screen.Bounds(), true);
  compositor.goal_ = area;
  if (!compositor.Gather(screen_layer, area, kOpaque)) screen.Erase(area, platform::kBlack);
  compositor.Draw(screen, {});
}

Rect Compositor::ExtentOf(const CLayer& layer, const Rect& stage) {
  if (!layer.visible_ || !layer.GetBounds().Intersects(stage)) return {};
  if (layer.angle_ == 0 || layer.clip_) return UprightExtentOf(layer, stage);
  return TurnedExtentOf(layer, UprightExtentOf(layer, kEverywhere));
}

Rect Compositor::OwnExtentOf(const CLayer& layer) {
  return layer.GetBounds().Inset(layer.shadow_ ? -std::max(layer.shadow_size_, 0) : 0);
}

Rect Compositor::UprightExtentOf(const CLayer& layer, const Rect& stage) {
  Rect extent = OwnExtentOf(layer);
  if (layer.clip_ || layer.offscreen_mode_) return extent;
  for (const CLayer& child : layer.Children()) extent = extent.Union(ExtentOf(child, stage));
  return extent;
}

// Worked out relative to the layer, so that it rounds the same wherever the layer is. The margin
// holds the soft edge.
Rect Compositor::TurnedExtentOf(const CLayer& layer, const Rect& upright) {
  const Point at = layer.absolute_;
  return platform::Transform::Rotation(layer.angle_, ToFloat(layer.rotation_centre_))
      .BoundsOf(ToFloat(upright.Moved(-at.x, -at.y)))
      .Inset(-1)
      .Moved(at.x, at.y);
}

void Compositor::Flatten(CLayer& layer, uint8_t alpha) {
  const Point at = layer.absolute_;
  const Rect upright =
      layer.offscreen_mode_ ? layer.GetBounds() : UprightExtentOf(layer, kEverywhere);
  CDrawingSurface surface = SurfaceFor(upright);
  Compositor compositor(layer.offscreen_mode_ ? upright : kEverywhere, false);
  compositor.goal_ = upright;
  compositor.GatherUpright(layer, upright, alpha);
  compositor.Draw(surface.GetBitmap(), {upright.left, upright.top});

  Rect place = upright;
  if (layer.angle_ != 0) {
    place = TurnedExtentOf(layer, upright);
    CDrawingSurface turned = SurfaceFor(place);
    platform::Canvas canvas = turned.GetCanvas();
    const Point centre{at.x + layer.rotation_centre_.x - place.left,
                       at.y + layer.rotation_centre_.y - place.top};
    canvas.Rotate(static_cast<float>(layer.angle_), ToFloat(centre));
    canvas.DrawBitmap(surface.GetBitmap(), {upright.left - place.left, upright.top - place.top},
                      {.filter_bitmap = true});
    surface = std::move(turned);
  }
  surface.Survey();
  layer.flattened_ = {std::move(surface), {place.left - at.x, place.top - at.y}, alpha};
  layer.SetUpToRoot(&CLayer::subtree_has_pixels_);
}

bool Compositor::Gather(CLayer& layer, Rect area, uint8_t parent_alpha) {
  const uint8_t alpha = Multiplied(layer.alpha_, parent_alpha);
  if (!layer.visible_ || alpha == 0) return false;

  const Rect bounds = layer.GetBounds();
  if (layer.clip_ || (layer.offscreen_mode_ && layer.angle_ == 0)) area = area.Intersection(bounds);
  if (!area.IsEmpty() && bounds.Intersects(stage_)) {
    const bool is_flat = layer.angle_ != 0 || layer.offscreen_mode_;
    if (is_flat ? GatherFlattened(layer, area, alpha) : GatherUpright(layer, area, alpha)) {
      return true;
    }
  }
  if (layer.blurred_backdrop_ && on_screen_) stamps_.push_back({Stamp::Kind::Blur});
  return false;
}

bool Compositor::GatherUpright(CLayer& layer, const Rect& area, uint8_t alpha) {
  for (CLayer* child = layer.last_child_; child != nullptr; child = child->previous_sibling_) {
    if (Gather(*child, area, alpha)) return true;
  }
  return GatherOwnDrawing(layer, area.Intersection(layer.GetBounds()), alpha);
}

// An offscreen layer fades as one picture; in a subtree that is merely rotated each layer does.
bool Compositor::GatherFlattened(CLayer& layer, const Rect& area, uint8_t alpha) {
  const uint8_t inner_alpha = layer.offscreen_mode_ ? kOpaque : alpha;
  const CLayer::Flattened& flattened = layer.flattened_;
  if (flattened.surface.IsEmpty() || flattened.alpha != inner_alpha) {
    if (!ExtentOf(layer, stage_).Intersects(area)) return false;
    Flatten(layer, inner_alpha);
  }
  const Point position{layer.absolute_.x + flattened.offset.x,
                       layer.absolute_.y + flattened.offset.y};
  return GatherPicture(flattened.surface, position, area, layer.offscreen_mode_ ? alpha : kOpaque,
                       nullptr);
}

bool Compositor::GatherOwnDrawing(CLayer& layer, const Rect& area, uint8_t alpha) {
  if (!layer.has_content_ || area.IsEmpty()) return false;
  layer.PaintCache();
  if (!layer.cache_.IsEmpty()) {
    return GatherPicture(layer.cache_, layer.absolute_, area, alpha,
                         layer.colour_matrix_enabled_ ? layer.colour_matrix_.get() : nullptr);
  }
  const uint8_t fill_alpha = Multiplied(platform::AlphaOf(layer.fill_colour_), alpha);
  if (fill_alpha == 0) return false;
  stamps_.push_back({Stamp::Kind::Fill, area, platform::WithAlpha(layer.fill_colour_, fill_alpha)});
  return fill_alpha == kOpaque && area == goal_;
}

bool Compositor::GatherPicture(const CDrawingSurface& surface, Point position, const Rect& area,
                               uint8_t alpha, const platform::ColourMatrix* matrix) {
  const Rect inked = area.Intersection(surface.GetInk().Moved(position.x, position.y));
  if (inked.IsEmpty()) return false;
  const Bitmap& picture = surface.GetBitmap();
  stamps_.push_back(
      {Stamp::Kind::Picture, inked, platform::WithAlpha(0, alpha), &picture, position, matrix});
  return alpha == kOpaque && matrix == nullptr && inked == goal_ &&
         IsOpaqueOver(picture, goal_.Moved(-position.x, -position.y));
}

// The columns of row `y` that the stamp copies from its picture's known opaque run; empty when it
// blends them or the run is not known.
Compositor::Columns Compositor::CopiedColumns(const Stamp& stamp, int y) {
  if (stamp.kind != Stamp::Kind::Picture || platform::AlphaOf(stamp.colour) != kOpaque ||
      stamp.matrix != nullptr || y < stamp.area.top || y >= stamp.area.bottom) {
    return {};
  }
  const auto run = stamp.picture->KnownOpaqueRun(y - stamp.position.y);
  if (!run) return {};
  return {std::max(run->left + stamp.position.x, stamp.area.left),
          std::min(run->right + stamp.position.x, stamp.area.right)};
}

// A fill under a card is drawn only where the card does not copy its opaque pixels over it, a band
// of rows that the card covers alike at a time: a page's background is not painted twice.
void Compositor::DrawFill(platform::Canvas& canvas, const Stamp& fill, const Stamp* above,
                          Point origin) {
  const Rect& area = fill.area;
  for (int top = area.top; top < area.bottom;) {
    const Columns copied = above != nullptr ? CopiedColumns(*above, top) : Columns{};
    int bottom = top + 1;
    while (bottom < area.bottom && above != nullptr && CopiedColumns(*above, bottom) == copied) {
      ++bottom;
    }
    const Rect band = Rect{area.left, top, area.right, bottom}.Moved(-origin.x, -origin.y);
    if (copied.left >= copied.right) {
      canvas.DrawRect(band, {.colour = fill.colour});
    } else {
      canvas.DrawRect(Rect{band.left, band.top, copied.left - origin.x, band.bottom},
                      {.colour = fill.colour});
      canvas.DrawRect(Rect{copied.right - origin.x, band.top, band.right, band.bottom},
                      {.colour = fill.colour});
    }
    top = bottom;
  }
}

void Compositor::Draw(Bitmap& target, Point origin) const {
  for (auto stamp = stamps_.rbegin(); stamp != stamps_.rend(); ++stamp) {
    platform::Canvas canvas(target);
    canvas.ClipRect(stamp->area.Moved(-origin.x, -origin.y));
    switch (stamp->kind) {
      case Stamp::Kind::Fill:
        DrawFill(canvas, *stamp, std::next(stamp) != stamps_.rend() ? &*std::next(stamp) : nullptr,
                 origin);
        break;
      case Stamp::Kind::Picture:
        canvas.DrawBitmap(*stamp->picture,
                          {stamp->position.x - origin.x, stamp->position.y - origin.y},
                          {.colour = stamp->colour, .colour_matrix = stamp->matrix});
        break;
      case Stamp::Kind::Blur:
        BlurSurface(target);
        break;
    }
  }
}

}  // namespace gui
