#pragma once

#include <cstdint>
#include <optional>

#include "gui/core/animation.h"
#include "gui/core/timer_manager.h"
#include "gui/widgets/navigation.h"
#include "gui/widgets/widget.h"

namespace gui {

// What a page container does with the arrow keys of its children. Unless it says otherwise, all
// four move the focus from child to child, and Tab goes up to the parent.
enum class NavigationMode : uint8_t {
  Wrap = 0,
  // Beyond the last child the key goes up. A page directly under the root wraps instead.
  PassOnAtEnd = 1,
  // Left and Right go up beyond the last child, Tab wraps, Up and Down are ignored.
  Row = 2,
  // Left and Right wrap. The vertical keys that are not named are ignored.
  RowPassingDown = 3,
  RowPassingUp = 4,
  RowPassingBoth = 5,
  // Left and Right stop at the last child, except directly under the root.
  ClosedRow = 6,
  // Every event goes up untouched.
  Transparent = 7,
};

enum class PageSlide : uint8_t { SlideIn, FadeOut };

// False while a page slides or a drop-down list is open: periodic refreshes have to wait.
bool PageSlideIdle();
void SetPageSlideIdle(bool idle);

// A page, or a block of one. Its children sit directly in its own layer. It reports Tick, for its
// TickPeriod and for its layer's timer, and every key that nothing inside it has taken.
class CPageContainer : public CWidget {
 public:
  static constexpr ViewClass kClass{"CPageContainer"};
  static constexpr uint32_t kSlideMilliseconds = 400;

  explicit CPageContainer(CLayer& parent);

  // Brings the page in from the right, or fades it and leaves it hidden. The first slide takes
  // the page's position as its home, to which every slide returns.
  void StartSlide(PageSlide slide);
  // Jumps to the end of a running slide.
  void EndSlide();

  void ApplyProperties(Properties properties) override;
  CLayer* GetContentLayer() override { return &GetLayer(); }
  bool HasDrawing() const override { return HasBox(); }

  bool OnAction(EngineAction action) override;
  void HandleEvent(LayerEvent event) override;
  void OnTimer(uint32_t /*argument*/) override { OnTick(); }
  void OnRemoved() override;

 private:
  void OnTick();
  bool MoveAlongFocusChain(EngineAction action);
  bool FocusLast();
  void HandleVerticalKey(LayerEvent key, Direction direction);
  void MoveFocus(LayerEvent key, Direction direction);
  void OnSlideStep(double eased);
  void OnSlideEnd();

  NavigationMode mode_ = NavigationMode::PassOnAtEnd;
  Timer tick_;
  PageSlide slide_kind_ = PageSlide::SlideIn;
  std::optional<platform::Point> home_;
  CAnimation page_slide_;
};

}  // namespace gui
