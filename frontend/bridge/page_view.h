#pragma once

#include <optional>
#include <vector>

#include "engine/model/page_record.h"
#include "frontend/tree/layout_node.h"

namespace frontend {

// The nodes that show one page of the engine: a container with a list of rows.
class PageView final : public RefCounted {
 public:
  PageView(engine::PageIndex index, int width, int height);

  engine::PageIndex index() const { return index_; }
  LayoutNode& node() const { return *node_; }
  // A copy, safe to walk while drivers are called.
  std::vector<Ref<LayoutNode>> rows() const { return list_->children(); }

  // Makes the rows those of `controls`. As long as only their contents differ the rows stay, and
  // with them the focus and the scroll position; returns whether they were built anew.
  bool UpdateDynamicRows(std::vector<engine::ControlRecord> controls, bool with_back_row);
  void RefreshControlRows() const;

  // Null stands for the top of the page.
  void RememberFocus(const engine::ControlRecord* control);
  // Focuses the remembered row, or else the first that takes the focus, and scrolls to it. False
  // when there is none.
  bool RestoreFocus() const;

 private:
  struct FocusMemory {
    uint16_t question_id;
    uint16_t key;
    uint16_t sub_key;
  };

  bool RebindPageControls(std::vector<engine::ControlRecord>& controls, bool with_back_row) const;
  gui::CLayer* FindRememberedFocus() const;

  engine::PageIndex index_;
  int width_;
  Ref<LayoutNode> node_;
  LayoutNode* list_;
  std::optional<FocusMemory> focus_;
};

// Null before the first page is shown.
PageView* CurrentPageView();

// Expands the lists of the current page again, and marks what has changed on it.
void UpdateCurrentPageRows();

}  // namespace frontend
