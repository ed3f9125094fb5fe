#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "base/ref.h"
#include "gui/scene/dirty_region.h"
#include "gui/scene/layer.h"
#include "platform/graphics/bitmap.h"
#include "uefi/status.h"

namespace gui {

// Owns the scene and the composited screen, and brings the changed parts of it to the display.
class CScreenManager {
 public:
  ~CScreenManager();

  // The root of the scene; null while no screen is open (see OpenScreen).
  CLayer* GetScreenLayer() const { return screen_layer_.get(); }

  // What the display showed after the last pass, cursor included.
  const platform::Bitmap& GetScreenBitmap() const { return screen_; }

  // Takes the key actions while nothing has the focus.
  CLayer* GetShownPage() const;
  void SetShownPage(CLayer* page);

  // Composites the layer's area again, grown by its shadow and turned by its angle.
  void AddDirtyRect(CLayer& layer);
  // For when somebody else has drawn on the display.
  void InvalidateScreen();
  // Called after a pass in which a layer's picture could not be allocated, so that the screen lacks
  // part of what it should show. Null for none; closing the screen forgets it.
  void SetOnPictureMissing(std::function<void()> handler);

  // ---- For the toolkit's own use ----

  EFI_STATUS Open(int width, int height);
  void Close();

  // The repaint signal: turns the changes since the last pass into dirty rectangles.
  void CollectChanges();
  // The flush signal: repaints the stale layers in those, composites them and copies them out.
  void Flush();

  // Layers are numbered as they are created. Destroys the removed ones from `first_serial` on.
  uint64_t GetNextSerial() const { return next_serial_; }
  void DestroyRemovedLayers(uint64_t first_serial = 0);

 private:
  friend class CLayer;

  void QueueChange(CLayer& layer);
  void AddSubtreeArea(const CLayer& layer);
  void AddArea(const CLayer& layer, platform::Rect area);
  void AddRect(const platform::Rect& rect);
  bool IsBackdropBlurred();

  Ref<CLayer> screen_layer_;
  WeakRef<CLayer> shown_page_;
  platform::Bitmap screen_;
  DirtyRegion dirty_;
  std::vector<WeakRef<CLayer>> changed_;
  std::vector<WeakRef<CLayer>> blurring_;
  std::vector<Ref<CLayer>> removed_;
  uint64_t next_serial_ = 0;
  bool was_blurred_ = false;
  bool picture_missing_ = false;
  std::function<void()> on_picture_missing_;
};

CScreenManager& GetScreenManager();

}  // namespace gui
