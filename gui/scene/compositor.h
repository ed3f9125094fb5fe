#pragma once

#include <cstdint>

#include "gui/core/scratch_vector.h"
#include "gui/scene/layer.h"
#include "platform/graphics/bitmap.h"

namespace platform {
class Canvas;
}  // namespace platform

namespace gui {

// Builds a picture from the cached drawings of layers. It looks at them from the front, and stops
// at the first one that covers the whole area opaquely: what lies behind that, or outside the area,
// is neither repainted nor drawn.
//
// A pixel's value never depends on the area that it is composited with. For that, and for speed,
// a rotated subtree is turned once, as a whole, and kept.
class Compositor {
 public:
  // Redraws one area of the screen from nothing.
  static void Composite(CLayer& screen_layer, platform::Bitmap& screen, const platform::Rect& area);

  // The pixels that a subtree can touch, its ancestors' clips and angles left aside. A layer whose
  // bounds miss `stage` is not drawn, and neither is its subtree.
  static platform::Rect ExtentOf(const CLayer& layer, const platform::Rect& stage);
  // The bounds with the shadow.
  static platform::Rect OwnExtentOf(const CLayer& layer);

 private:
  // One drawing operation, in screen coordinates.
  struct Stamp {
    enum class Kind : uint8_t { Fill, Picture, Blur };

    Kind kind;
    platform::Rect area = {};
    platform::Colour colour = 0;  // Of a picture, only the alpha.
    const platform::Bitmap* picture = nullptr;
    platform::Point position = {};
    const platform::ColourMatrix* matrix = nullptr;
  };

  Compositor(const platform::Rect& stage, bool on_screen) : stage_(stage), on_screen_(on_screen) {}

  static platform::Rect UprightExtentOf(const CLayer& layer, const platform::Rect& stage);
  static platform::Rect TurnedExtentOf(const CLayer& layer, const platform::Rect& upright);
  static void Flatten(CLayer& layer, uint8_t alpha);

  // These return whether the goal is now covered.
  bool Gather(CLayer& layer, platform::Rect area, uint8_t parent_alpha);
  bool GatherUpright(CLayer& layer, const platform::Rect& area, uint8_t alpha);
  bool GatherFlattened(CLayer& layer, const platform::Rect& area, uint8_t alpha);
  bool GatherOwnDrawing(CLayer& layer, const platform::Rect& area, uint8_t alpha);
  bool GatherPicture(const CDrawingSurface& surface, platform::Point position,
                     const platform::Rect& area, uint8_t alpha,
                     const platform::ColourMatrix* matrix);

  // Columns [left, right) of a row.
  struct Columns {
    int left = 0;
    int right = 0;
    bool operator==(const Columns&) const = default;
  };

  static Columns CopiedColumns(const Stamp& stamp, int y);
  static void DrawFill(platform::Canvas& canvas, const Stamp& fill, const Stamp* above,
                       platform::Point origin);
  // `origin` is where the target's top left pixel lies on the screen.
  void Draw(platform::Bitmap& target, platform::Point origin) const;

  platform::Rect stage_;
  bool on_screen_;
  platform::Rect goal_;
  ScratchVector<Stamp> stamps_;  // The frontmost first.
};

}  // namespace gui
