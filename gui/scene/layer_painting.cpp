// CLayer: appearance, the cached drawing, and telling the screen manager of changes.

#include "gui/images/image_cache.h"
#include "gui/scene/layer.h"
#include "gui/scene/screen_manager.h"

namespace gui {

using platform::Colour;

// For what decides where and how the cached drawings are composited.
template <typename T>
void CLayer::SetDrawingState(T& field, const T& value) {
  if (field == value) return;
  Damage();
  field = value;
  flattened_ = {};
}

// For what goes into the layer's own drawing.
template <typename T>
void CLayer::SetPaintingState(T& field, const T& value) {
  if (field != value) QueueRepaint();
  field = value;
  Notify(kRepaintRequested);
}

void CLayer::SetVisible(bool visible) {
  const bool changes = visible != visible_;
  SetDrawingState(visible_, visible);
  Notify(kRepaintRequested);
  RunLayout();
  if (parent_ == nullptr) return;
  if (changes && parent_->laying_out_) parent_->changed_in_layout_ = true;
  parent_->Layout();
}

void CLayer::SetClip(bool clip) {
  SetDrawingState(clip_, clip);
  Notify(kRepaintRequested);
}

void CLayer::SetAlpha(uint8_t alpha) {
  if (alpha == alpha_) return;
  Damage();
  alpha_ = alpha;
}

uint8_t CLayer::GetEffectiveAlpha() const {
  return parent_ != nullptr ? alpha_ * parent_->GetEffectiveAlpha() / platform::kOpaque : alpha_;
}

void CLayer::SetAngle(int degrees) { SetDrawingState(angle_, degrees); }

void CLayer::SetRotationCentreX(int x) { SetDrawingState(rotation_centre_.x, x); }

void CLayer::SetRotationCentreY(int y) { SetDrawingState(rotation_centre_.y, y); }

void CLayer::SetShadow(bool on) { SetDrawingState(shadow_, on); }

void CLayer::SetShadowSize(int size) { SetDrawingState(shadow_size_, size); }

void CLayer::SetOffscreenMode(bool on) { SetDrawingState(offscreen_mode_, on); }

void CLayer::SetBlurredBackdrop(bool blurred) {
  if (blurred && !blurred_backdrop_) GetScreenManager().blurring_.emplace_back(this);
  SetDrawingState(blurred_backdrop_, blurred);
}

void CLayer::SetFillColour(Colour colour) {
  SetRepaintFlag(true);
  SetPaintingState(fill_colour_, colour);
}

void CLayer::SetForegroundColour(Colour colour) {
  SetRepaintFlag(true);
  SetPaintingState(foreground_colour_, colour);
}

void CLayer::SetImageById(const Guid& package, uint16_t id) {
  SetImage(GetImageCache().ImageCacheGetById(package, id));
}

void CLayer::SetImageByPath(std::string_view path) {
  SetImage(GetImageCache().ImageCacheGetByPath(path));
}

void CLayer::SetImagePixels(ByteSpan pixels, const Guid& key) {
  SetImage(GetImageCache().ImageCacheGetRaw(pixels, width_, height_, key));
}

void CLayer::SetImage(const Image& image) { SetPaintingState(image_, image); }

void CLayer::SetImageVisible(bool visible) { SetPaintFlag(image_visible_, visible); }

void CLayer::SetPaintFlag(bool& flag, bool on) {
  if (on) SetRepaintFlag(true);
  SetPaintingState(flag, on);
}

void CLayer::SetBlurStyle(platform::BlurStyle style) { SetPaintingState(blur_style_, style); }

void CLayer::SetScale(float scale) { SetPaintingState(scale_, scale); }

void CLayer::SetOpaque(bool opaque) { SetPaintingState(opaque_, opaque); }

void CLayer::SetColourMatrix(const platform::ColourMatrix& matrix) {
  if (!colour_matrix_) colour_matrix_ = std::make_unique<platform::ColourMatrix>();
  *colour_matrix_ = matrix;
  if (colour_matrix_enabled_) QueueRepaint();
}

void CLayer::SetColourMatrixEnabled(bool enabled) {
  SetPaintingState(colour_matrix_enabled_, enabled);
}

void CLayer::SetRepaintFlag(bool on) {
  if (std::exchange(has_content_, on) != on) QueueRepaint();
}

void CLayer::Invalidate() {
  QueueRepaint();
  Notify(kRepaintRequested);
}

void CLayer::AddDirtyArea() { GetScreenManager().AddDirtyRect(*this); }

void CLayer::PaintCache() {
  if (!dirty_ || !has_content_) return;
  dirty_ = false;
  // Out of the layer's reach while the view paints, in case that resizes it.
  CDrawingSurface surface = std::exchange(cache_, {});
  if (IsPlainFill()) return;
  if (surface.IsEmpty()) {
    surface = CDrawingSurface(width_, height_);
    if (surface.IsEmpty() && width_ > 0 && height_ > 0) GetScreenManager().picture_missing_ = true;
  } else if (!keep_content_) {
    surface.Clear();
  }
  PaintInto(surface);

  if (opaque_ || colour_matrix_enabled_) {
    surface.AssumeFull(opaque_);
  } else {
    surface.Survey();
  }
  const bool fits = surface.GetBitmap().Bounds() == platform::Rect{0, 0, width_, height_};
  if (!fits || surface.GetInk().IsEmpty()) return;
  cache_ = std::move(surface);
  SetUpToRoot(&CLayer::subtree_has_pixels_);
}

void CLayer::PaintInto(CDrawingSurface& surface) {
  platform::Canvas canvas = surface.GetCanvas();
  if (fill_colour_ != 0 && keep_content_) {
    canvas.DrawPaint({.colour = fill_colour_});
  } else if (fill_colour_ != 0) {
    surface.GetBitmap().Erase(fill_colour_);
  }
  if (scale_ != 1) canvas.Scale(scale_, scale_);
  if (image_visible_ && image_) {
    canvas.DrawBitmapRect(*image_, image_->Bounds(), {0, 0, width_, height_},
                          {.filter_bitmap = true});
  }
  if (delegate_) delegate_->Paint(canvas);
}

// Compositing draws such a layer straight from its colour.
bool CLayer::IsPlainFill() const {
  return !(delegate_ && delegate_->HasDrawing()) && !(image_visible_ && image_) && !keep_content_ &&
         !colour_matrix_enabled_;
}

std::span<platform::Pixel> CLayer::GetPixels() {
  SetRepaintFlag(true);
  PaintCache();
  if (cache_.IsEmpty()) {
    cache_ = CDrawingSurface(width_, height_);
    if (IsPlainFill()) cache_.GetBitmap().Erase(fill_colour_);
    SetUpToRoot(&CLayer::subtree_has_pixels_);
  }
  cache_.AssumeFull(opaque_);
  QueueRepaint();
  dirty_ = false;
  return cache_.GetBitmap().Pixels();
}

bool CLayer::IsOffScreen() const {
  if (!visible_) return true;
  const CLayer* screen = GetScreenManager().GetScreenLayer();
  if (screen == nullptr) return false;
  const platform::Rect bounds = GetBounds();
  return (bounds.left < 0 && bounds.right < 0) || (bounds.top < 0 && bounds.bottom < 0) ||
         bounds.left > screen->width_ || bounds.top > screen->height_;
}

void CLayer::ReleaseCaches() {
  if (!std::exchange(subtree_has_pixels_, false)) return;
  if (!cache_.IsEmpty()) dirty_ = true;
  cache_ = {};
  flattened_ = {};
  for (CLayer& child : Children()) child.ReleaseCaches();
}

void CLayer::ReleaseOffScreenCaches() {
  if (!subtree_has_pixels_) return;
  if (IsOffScreen()) {
    ReleaseCaches();
    return;
  }
  for (CLayer& child : Children()) child.ReleaseOffScreenCaches();
}

// The area that the subtree covers now is dirtied at once; the one that it covers after all of
// this pass's changes, by the screen manager. A rotated subtree is one picture, and changes whole.
void CLayer::Damage() {
  if (removed_) return;
  DropFlattenedAncestors();
  CLayer* rotated = FindOutermostRotated();
  CLayer& top = rotated != nullptr ? *rotated : *this;
  if (top.damage_queued_) return;
  CScreenManager& screen = GetScreenManager();
  screen.AddSubtreeArea(top);
  screen.QueueChange(top);
  top.damage_queued_ = true;
}

void CLayer::QueueRepaint() {
  dirty_ = true;
  if (removed_) return;
  flattened_ = {};
  DropFlattenedAncestors();
  GetScreenManager().QueueChange(*this);
  repaint_queued_ = true;
}

void CLayer::DropFlattenedAncestors() {
  for (CLayer* ancestor = parent_; ancestor != nullptr; ancestor = ancestor->parent_) {
    if (!ancestor->flattened_.surface.IsEmpty()) ancestor->flattened_ = {};
  }
}

CLayer* CLayer::FindOutermostRotated() {
  CLayer* rotated = nullptr;
  for (CLayer* layer = this; layer != nullptr; layer = layer->parent_) {
    if (layer->angle_ != 0) rotated = layer;
  }
  return rotated;
}

}  // namespace gui
