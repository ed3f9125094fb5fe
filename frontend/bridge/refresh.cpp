#include "frontend/bridge/refresh.h"

#include <vector>

#include "engine/browser/callbacks.h"
#include "engine/ifr/conditions.h"
#include "engine/storage/question_storage.h"
#include "frontend/bridge/control_row.h"
#include "frontend/bridge/engine_pages.h"
#include "frontend/bridge/page_records.h"
#include "frontend/bridge/page_view.h"
#include "frontend/input/pointer_reader.h"
#include "frontend/session/setup_session.h"
#include "frontend/tree/realisation.h"
#include "frontend/tree/shown_page.h"
#include "gui/input/focus_chain.h"
#include "gui/scene/layer.h"
#include "gui/scene/root_view.h"
#include "gui/widgets/page_container.h"

namespace frontend {
namespace {

using engine::ControlRecord;
using engine::ControlType;

struct TimedRefresh {
  bool enabled = true;
};

// A change may have hidden or greyed the very row that has the focus.
void ApplyToCurrentPage() {
  const Ref<PageView> view = CurrentPageView();
  if (!view) return;
  ApplyNodeChanges(view->node());
  const gui::CLayer* focus = gui::GetFocusChain().GetCurrent();
  if (IsOnShownPage(view->node()) && (focus == nullptr || !focus->GetEnabled())) {
    view->RestoreFocus();
  }
}

enum class Refreshed { Nothing, Row, Page };

// Such a driver puts its readings into the texts of its question when it is called.
Refreshed RefreshThroughDriver(const ControlRecord& control) {
  const Ref<engine::PageRecord> page = FindPageRecordByPageId(control.page);
  const bool is_sensor = page && IsBoardForm(*page, engine::BoardForm::Monitor);
  if (!gui::PageSlideIdle() || (is_sensor && IsPointerBusy())) return Refreshed::Nothing;
  if (control.type != ControlType::String) {
    engine::SnapshotQuestionValue(nullptr);
    engine::RunQuestionCallback(control, control.question_id, engine::CallbackMode::Change);
  }
  return Refreshed::Row;
}

Refreshed RefreshControl(const ControlRecord& control) {
  const bool is_choice =
      control.type == ControlType::OneOf || control.type == ControlType::Checkbox;
  if ((is_choice && control.flags.callback) || control.type == ControlType::String) {
    return RefreshThroughDriver(control);
  }
  if (control.type == ControlType::Action &&
      engine::GetSuppressCompareValue(control.condition(), control.opcode()) ==
          engine::kPromptDrivenValue) {
    if (control.flags.callback) engine::RunPromptCallback(control, control.question_id);
    return Refreshed::Page;
  }
  return IsError(engine::RefreshQuestionValue(control)) ? Refreshed::Nothing : Refreshed::Row;
}

}  // namespace

void RefreshCurrentEnginePage() {
  UpdateCurrentPageRows();
  ApplyToCurrentPage();
}

void RefreshAllPages() {
  UpdateCurrentPageRows();
  // What lies over the page without being shown (a panel under the pointer, an open list) is
  // brought up to date with it: after a language switch it would read on in the old language.
  std::vector<LayoutNode*> pages;
  for (const gui::CLayer& layer : gui::GetRootView().GetLayer().Children()) {
    const gui::CWidget* widget = gui::WidgetOf(&layer);
    if (widget == nullptr || widget->GetCallbackContext() == nullptr) continue;
    pages.push_back(static_cast<LayoutNode*>(widget->GetCallbackContext()));
    RefreshPageValues(*pages.back());
  }
  if (MainPage() != nullptr) ApplyNodeChanges(*MainPage());
  for (LayoutNode* page : pages) ApplyNodeChanges(*page);
  ApplyToCurrentPage();
}

void RefreshTimedControls() {
  const Ref<PageView> view = CurrentPageView();
  if (!view || !InSession<TimedRefresh>().enabled) return;
  bool changed = false;
  for (const Ref<LayoutNode>& node : view->rows()) {
    ControlRow* row = ControlRowOf(*node);
    if (row == nullptr || row->refresh_countdown == 0 || --row->refresh_countdown != 0) continue;
    row->refresh_countdown = row->refresh_interval;
    const ControlRecord control = row->control;
    const Refreshed refreshed =
        row->refreshes_readings_only ? Refreshed::Row : RefreshControl(control);
    if (refreshed == Refreshed::Row) RefreshControlRow(*node);
    if (refreshed == Refreshed::Page) view->RefreshControlRows();
    changed |= refreshed != Refreshed::Nothing;
  }
  if (changed) ApplyNodeChanges(view->node());
}

void SetTimedRefreshEnabled(bool enabled) { InSession<TimedRefresh>().enabled = enabled; }

}  // namespace frontend
