#pragma once

#include "gui/widgets/page_container.h"

namespace gui {

// The page of a pop-up: the arrow keys and Tab go round its children and never leave it.
class CPageContainerVariant final : public CPageContainer {
 public:
  explicit CPageContainerVariant(CLayer& parent);

  // Moves the page from one position to another, and then puts it at `rest`.
  void SlideBetween(platform::Point from, platform::Point to, platform::Point rest);
  bool IsSliding() const { return travel_.IsRunning(); }

  void HandleEvent(LayerEvent event) override;

 private:
  void MoveTo(platform::Point position);
  void CycleFocus(Direction direction);

  platform::Point from_;
  platform::Point to_;
  platform::Point rest_;
  CAnimation travel_;
};

}  // namespace gui
