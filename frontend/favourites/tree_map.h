#pragma once

#include <functional>

#include "engine/model/page_record.h"
#include "frontend/tree/layout.h"

namespace frontend {

// What the items of a tree report: Enter or a click on the add mark, and the focus.
struct TreeItemHandlers {
  std::function<void(const engine::ControlRecord&)> add;
  std::function<void(const engine::ControlRecord&, bool gained)> focus;
};

// A scrolling tree of the page's questions, in which each link unfolds into the questions of the
// page that it leads to. Pages that the tree has passed through already are not unfolded again.
Layout BuildTreeMap(const engine::PageRecord& page, int width, int height,
                    const TreeItemHandlers& handlers);

// Whether the control can be a favourite: one of the board's own questions that the tree lists.
bool CanBeFavourite(const engine::ControlRecord& control);

}  // namespace frontend
