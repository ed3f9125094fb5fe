#pragma once

#include <cstdint>
#include <string_view>

#include "base/ref.h"
#include "gui/scene/layer_event.h"
#include "protocols/engine_action.h"

namespace platform {
class Canvas;
}

namespace gui {

class CLayer;
class CWidget;

// A pointer position relative to the layer that first received it; it is forwarded unchanged.
struct PointerInput {
  int x = 0;
  int y = 0;
  CLayer* hit = nullptr;  // The layer under the pointer, if any.
};

// Its address identifies a class of views: `static constexpr ViewClass kClass{"CExample"};`
struct ViewClass {
  std::string_view name;
};

// Paints a layer and takes its input. Views are made with `parent.AddView<T>(...)` and belong to
// their layers, so a view refers to its own parts with plain references. Everybody else keeps a
// WeakRef, which turns null when the view leaves the scene.
//
// A handler may remove the view that called it, or its whole page: what is removed stays whole,
// though cut off from the scene, until the loop has finished its pass.
class CView : public RefCounted {
 public:
  // Makes the view's layer as the parent's last child, and hands it to the parent's layout.
  explicit CView(CLayer& parent);

  CLayer& GetLayer() const { return *layer_; }

  // Only the exact class counts, not its bases.
  bool IsClass(const ViewClass& view_class) const { return class_ == &view_class; }
  void SetClassRecord(const ViewClass& view_class) { class_ = &view_class; }
  const ViewClass* GetClassRecord() const { return class_; }
  virtual CWidget* AsWidget() { return nullptr; }

  // Draws over the layer's fill colour and image, in the layer's coordinates. Runs only when the
  // layer is stale and about to be seen, so nothing else may depend on it.
  virtual void Paint(platform::Canvas& /*canvas*/) {}
  // False promises that Paint would draw nothing, which spares a large layer its pixels.
  virtual bool HasDrawing() const { return true; }

  // Unless overridden these go on to the parent layer.
  virtual void OnPointerDown(const PointerInput& input);
  virtual void OnPointerUp(const PointerInput& input);
  // This view has the focus, and a press on another layer has ended.
  virtual void OnReleasedElsewhere(const PointerInput& input);
  virtual void OnClick(const PointerInput& input);
  virtual void OnButton3(const PointerInput& input);
  // On every move over the layer, not only the first.
  virtual void OnPointerOver(const PointerInput& input);
  virtual void OnPointerLeave(const PointerInput& input);

  // The pointer has moved while this view holds its press.
  virtual void OnPointerDrag(const PointerInput& /*input*/) {}

  // Returns whether the action was used; if not, the ancestors are asked.
  virtual bool OnAction(EngineAction /*action*/) { return false; }
  virtual void OnFocusIn() {}
  virtual void OnFocusOut() {}

  virtual void OnXChanged() {}
  virtual void OnYChanged() {}
  // Also when the size is set to what it was.
  virtual void OnWidthChanged() {}
  virtual void OnHeightChanged() {}

  virtual void OnTimer(uint32_t /*argument*/) {}
  virtual void HandleEvent(LayerEvent /*event*/) {}
  // The layer has gained or lost its focus mark.
  virtual void OnSelectedChanged() {}

  // The layer, or an ancestor, has been removed. Whatever the view reported to may be gone by the
  // time it is destroyed: drop callbacks, timers and drags here.
  virtual void OnRemoved() {}

 private:
  friend class CLayer;

  CLayer* layer_;
  const ViewClass* class_ = nullptr;
};

}  // namespace gui
