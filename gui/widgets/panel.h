#pragma once

#include <cstdint>
#include <memory>

#include "gui/motion/drag_tracker.h"
#include "gui/motion/kinetic_scroller.h"
#include "gui/motion/resize_tracker.h"
#include "gui/scene/layer.h"
#include "gui/scene/view.h"

namespace gui {

// What dragging a panel does. With none, the press goes on to the parent.
enum class DragRole : uint8_t { None, Move, Resize, Scroll };

// A view that paints a box, and holds its parts in a clipped layer inside its padding. Which of
// the box's glow, outline and fill are painted is up to the flags of its own layer.
class CPanel : public CView {
 public:
  struct Box {
    platform::Colour fill = 0x80FFFFFF;
    platform::Colour outline = 0xFF404040;
    platform::Colour glow = platform::kBlack;
    int corner_radius = 5;
    int inset = 10;  // From the layer's edges; the glow fills this margin.

    friend bool operator==(const Box&, const Box&) = default;
  };

  explicit CPanel(CLayer& parent) : CPanel(parent, Box(), {kPadding, kPadding}) {}

  // The child of the panel's own layer that holds its parts.
  CLayer& GetPaddedLayer() const { return padded_; }
  platform::Point GetPadding() const { return padding_; }

  const Box& GetBox() const { return box_; }
  void SetBox(const Box& box);
  // A colour of 0 keeps the one in force.
  void SetBoxColours(platform::Colour outline, platform::Colour fill);

  DragRole GetDragRole() const { return drag_role_; }
  void SetDragRole(DragRole role);
  DragTracker& GetDragTracker() { return drag_tracker_; }
  ResizeTracker& GetResizeTracker() { return resize_tracker_; }
  CKineticScroller& GetKineticScroller();

  void Paint(platform::Canvas& canvas) override;
  void OnPointerDown(const PointerInput& input) override;
  void OnPointerUp(const PointerInput& input) override;
  // These size the padded layer.
  void OnWidthChanged() override;
  void OnHeightChanged() override;
  void OnRemoved() override;

 protected:
  // For the HasDrawing of classes that paint nothing but their box.
  bool HasBox() const;

  CPanel(CLayer& parent, const Box& box, platform::Point padding);

 private:
  static constexpr int kPadding = 30;

  void EndDrag();

  CLayer& padded_;
  platform::Point padding_;
  Box box_;
  DragRole drag_role_ = DragRole::None;
  DragTracker drag_tracker_;
  ResizeTracker resize_tracker_;
  std::unique_ptr<CKineticScroller> scroller_;  // Few panels need one.
};

}  // namespace gui
