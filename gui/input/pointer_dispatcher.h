#pragma once

#include <optional>

#include "base/ref.h"
#include "gui/input/pointer_listener.h"

namespace gui {

class CLayer;

// Turns pointer reports into the pointer operations of layers. A press captures its layer until
// the release, which is a click if no move came between and it lies near the press. The second
// button captures too, until its own release, but layers take nothing else from it.
class CPointerDispatcher final : public PointerListener {
 public:
  static constexpr int kClickTolerance = 20;

  CPointerDispatcher();
  ~CPointerDispatcher() override;

  // Where hits are sought: the page-root layer, unless somebody narrows it.
  CLayer* GetRootLayer() const;
  void SetRootLayer(CLayer* root);

  void OnPointerMove(platform::Point position) override;
  void OnButton1Down(platform::Point position) override;
  void OnButton1Up(platform::Point position) override;
  void OnButton2Down(platform::Point position) override;
  void OnButton2Up(platform::Point position) override;
  void OnButton3(platform::Point position) override;

  // Without a PointerLeave.
  void ForgetHover();
  // For layers that moved under a pointer at rest, such as the rows of a list that scrolls: the
  // hover passes to whatever now lies under the pointer, as if it had moved.
  void RefreshHover();
  // The captured layer gets its PointerUp, and no click.
  void CancelCapture();

 private:
  CLayer* Hit(platform::Point position) const;
  void Release(platform::Point position, bool is_click);

  WeakRef<CLayer> root_;
  WeakRef<CLayer> captured_;
  WeakRef<CLayer> hovered_;
  std::optional<platform::Point> press_;
  std::optional<platform::Point> pointer_;  // Where the last report put it; none before.
  bool captured_by_button2_ = false;
};

CPointerDispatcher& GetPointerDispatcher();

inline void GuiClearHover() { GetPointerDispatcher().ForgetHover(); }

// Ends any press without a click, and drops the pointer listeners that drags have added.
void GuiCancelPointerCapture();

}  // namespace gui
