#include "gui/scene/screen_manager.h"

#include <algorithm>
#include <utility>

#include "base/resident.h"
#include "gui/core/application.h"
#include "gui/core/scratch_vector.h"
#include "gui/scene/compositor.h"
#include "gui/scene/display_buffer.h"
#include "platform/runtime/kept_blocks.h"

namespace gui {

using platform::Rect;

CScreenManager::~CScreenManager() { Close(); }

CLayer* CScreenManager::GetShownPage() const { return shown_page_.get(); }

void CScreenManager::SetShownPage(CLayer* page) { shown_page_ = page; }

void CScreenManager::AddDirtyRect(CLayer& layer) {
  if (const CLayer* rotated = layer.FindOutermostRotated()) {
    AddSubtreeArea(*rotated);
  } else if (layer.visible_ && !layer.GetBounds().IsEmpty()) {
    AddArea(layer, Compositor::OwnExtentOf(layer));
  }
}

void CScreenManager::InvalidateScreen() { AddRect(screen_.Bounds()); }

void CScreenManager::SetOnPictureMissing(std::function<void()> handler) {
  on_picture_missing_ = std::move(handler);
}

EFI_STATUS CScreenManager::Open(int width, int height) {
  Close();
  screen_ = TRY(platform::Bitmap::Create(width, height));
  dirty_ = DirtyRegion(screen_.Bounds());
  screen_layer_ = MakeRef<CLayer>();
  screen_layer_->SetSize(width, height);
  // The pictures of the layers come and go on every frame; the screen's own came from the pool
  // with nothing kept, as will every picture that fits no kept block.
  platform::KeepFreedBlocks(true);
  return EFI_SUCCESS;
}

void CScreenManager::Close() {
  // What the screen leaves behind goes back to the pool, and the boot holds nothing kept.
  platform::KeepFreedBlocks(false);
  if (screen_layer_) screen_layer_->MarkRemoved();
  screen_layer_.reset();
  DestroyRemovedLayers();
  screen_ = {};
  dirty_ = DirtyRegion();
  was_blurred_ = false;
  picture_missing_ = false;
  on_picture_missing_ = nullptr;
}

void CScreenManager::CollectChanges() {
  for (const WeakRef<CLayer>& layer : changed_) {
    if (!layer) continue;
    if (std::exchange(layer->repaint_queued_, false)) AddDirtyRect(*layer);
    if (!std::exchange(layer->damage_queued_, false)) continue;
    const CLayer* rotated = layer->FindOutermostRotated();
    AddSubtreeArea(rotated != nullptr ? *rotated : *layer);
    layer->ReleaseOffScreenCaches();
  }
  changed_.clear();
  // A layer without an area of its own can still blur the screen.
  if (was_blurred_ || IsBackdropBlurred()) InvalidateScreen();
}

void CScreenManager::Flush() {
  if (!screen_layer_ || GetGuiApplication().IsAbandoned()) return;
  if (!changed_.empty()) CollectChanges();
  // A blur spreads every change, and cannot be undone in part.
  const bool blurred = IsBackdropBlurred();
  if (std::exchange(was_blurred_, blurred) || blurred) dirty_.Add(screen_.Bounds());

  const ScratchVector dirty(dirty_.Rects());
  dirty_.Clear();
  for (const Rect& rect : dirty) Compositor::Composite(*screen_layer_, screen_, rect);
  GetDisplayBuffer().BlitDirtyRects(screen_, dirty);
  if (std::exchange(picture_missing_, false) && on_picture_missing_) on_picture_missing_();
}

void CScreenManager::DestroyRemovedLayers(uint64_t first_serial) {
  // One at a time, because a view's destructor may remove more.
  const auto is_due = [&](const Ref<CLayer>& layer) { return layer->serial_ >= first_serial; };
  for (auto due = std::find_if(removed_.rbegin(), removed_.rend(), is_due); due != removed_.rend();
       due = std::find_if(removed_.rbegin(), removed_.rend(), is_due)) {
    const Ref<CLayer> layer = std::move(*due);
    removed_.erase(std::next(due).base());
  }
}

void CScreenManager::QueueChange(CLayer& layer) {
  if (layer.repaint_queued_ || layer.damage_queued_) return;
  if (changed_.empty()) GetGuiApplication().Request(GuiSignal::Repaint);
  changed_.emplace_back(&layer);
}

void CScreenManager::AddSubtreeArea(const CLayer& layer) {
  // Inside an offscreen layer it is that layer, not the screen, on which a subtree must lie.
  const CLayer* stage = layer.parent_;
  while (stage != nullptr && !stage->offscreen_mode_) stage = stage->parent_;
  AddArea(layer,
          Compositor::ExtentOf(layer, stage != nullptr ? stage->GetBounds() : screen_.Bounds()));
}

// As much of a layer's area as its ancestors let through.
void CScreenManager::AddArea(const CLayer& layer, Rect area) {
  const CLayer* root = &layer;
  for (; root->parent_ != nullptr && !area.IsEmpty(); root = root->parent_) {
    const CLayer& parent = *root->parent_;
    if (!parent.visible_) return;
    if (parent.clip_ || parent.offscreen_mode_) area = area.Intersection(parent.GetBounds());
  }
  if (screen_layer_ == root) AddRect(area);
}

void CScreenManager::AddRect(const Rect& rect) {
  if (!rect.Intersects(screen_.Bounds())) return;
  dirty_.Add(rect);
  GetGuiApplication().Request(GuiSignal::Flush);
}

bool CScreenManager::IsBackdropBlurred() {
  std::erase_if(blurring_, [](const auto& layer) { return !layer || !layer->blurred_backdrop_; });
  return std::any_of(blurring_.begin(), blurring_.end(), [&](const WeakRef<CLayer>& blurring) {
    const CLayer* layer = blurring.get();
    while (layer->visible_ && layer->parent_ != nullptr) layer = layer->parent_;
    return layer->visible_ && screen_layer_ == layer;
  });
}

CScreenManager& GetScreenManager() { return Resident<CScreenManager>(); }

}  // namespace gui
