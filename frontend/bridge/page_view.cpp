#include "frontend/bridge/page_view.h"

#include "frontend/bridge/control_row.h"
#include "frontend/bridge/engine_pages.h"
#include "frontend/bridge/page_records.h"
#include "frontend/bridge/row_layouts.h"
#include "frontend/pages/slot_panel.h"
#include "frontend/theme.h"
#include "gui/core/listener.h"
#include "gui/input/focus_chain.h"
#include "gui/scene/layer.h"
#include "gui/widgets/vertical_list_container.h"

namespace frontend {
namespace {

using engine::ControlRecord;

gui::CLayer* FirstFocusableIn(const LayoutNode& node) {
  gui::CLayer* found = gui::CLayer::FindNextFocusable(node.layer());
  return found != nullptr && found->IsInside(*node.layer()) ? found : nullptr;
}

}  // namespace

PageView::PageView(engine::PageIndex index, int width, int height)
    : index_(index),
      width_(width),
      node_(PageLayout(width, height)),
      list_(node_->FindNodeById(RowNode::List)) {}

bool PageView::UpdateDynamicRows(std::vector<ControlRecord> controls, bool with_back_row) {
  std::erase_if(controls, [](const ControlRecord& control) { return !HasRow(control); });
  if (RebindPageControls(controls, with_back_row)) return false;
  list_->RemoveChildren();
  if (auto* list = list_->WidgetAs<gui::CVerticalListContainer>()) list->ScrollTo({0, 0});
  if (with_back_row) {
    const auto path = [page = index_] { return GetPagePathText(page); };
    const WeakRef<PageView> self(this);
    list_->AppendChildNode(BackRowLayout(width_, path, GoToParentPage).OnFocus([self](bool gained) {
      if (gained && self) self->RememberFocus(nullptr);
    }));
  }
  for (const ControlRecord& control : controls) {
    list_->AppendChildNode(BuildControlRow(control, width_));
  }
  const Ref<engine::PageRecord> page = FindPageRecordByPageId(index_);
  if (page && IsBoardForm(*page, engine::BoardForm::GraphicsSlot)) {
    list_->AppendChildNode(BuildSlotviewPanel(width_ - 2 * theme::kGap));
  }
  return true;
}

bool PageView::RebindPageControls(std::vector<ControlRecord>& controls, bool with_back_row) const {
  if ((list_->FindNodeById(RowNode::Back) != nullptr) != with_back_row) return false;
  std::vector<ControlRow*> rows;
  for (const Ref<LayoutNode>& node : list_->children()) {
    if (ControlRow* row = ControlRowOf(*node)) rows.push_back(row);
  }
  const auto fits = [](const ControlRow* row, const ControlRecord& control) {
    return HaveSameRow(row->control, control);
  };
  if (!std::equal(rows.begin(), rows.end(), controls.begin(), controls.end(), fits)) return false;
  for (size_t i = 0; i < rows.size(); ++i) rows[i]->control = std::move(controls[i]);
  return true;
}

void PageView::RefreshControlRows() const {
  for (const Ref<LayoutNode>& row : rows()) RefreshControlRow(*row);
}

void PageView::RememberFocus(const ControlRecord* control) {
  focus_.reset();
  if (control != nullptr) focus_ = {control->question_id, control->key, control->sub_key};
}

// A question keeps its id when its driver rewrites the form, but not its place.
gui::CLayer* PageView::FindRememberedFocus() const {
  if (!focus_) return nullptr;
  gui::CLayer* same_question = nullptr;
  for (const Ref<LayoutNode>& node : list_->children()) {
    const ControlRow* row = ControlRowOf(*node);
    if (row == nullptr || row->control.question_id != focus_->question_id ||
        row->control.sub_key != focus_->sub_key) {
      continue;
    }
    if (row->control.key == focus_->key) return FirstFocusableIn(*node);
    if (same_question == nullptr) same_question = FirstFocusableIn(*node);
  }
  return same_question;
}

bool PageView::RestoreFocus() const {
  gui::CLayer* target = FindRememberedFocus();
  for (const Ref<LayoutNode>& row : list_->children()) {
    if (target == nullptr) target = FirstFocusableIn(*row);
  }
  if (target == nullptr) return false;
  const Ref<gui::CLayer> keep(target);
  gui::GuiSetFocus(target);
  // The rows have their heights only after this.
  gui::GetListenerList().DispatchPendingListeners();
  gui::GetFocusChain().SetFocusAnchor(target);
  if (gui::CLayer* list = list_->layer()) list->SendEvent(gui::LayerEvent::RevealFocus);
  return true;
}

}  // namespace frontend
