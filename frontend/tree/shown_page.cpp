#include "frontend/tree/shown_page.h"

#include "frontend/session/setup_session.h"
#include "frontend/tree/realisation.h"
#include "gui/core/application.h"
#include "gui/core/timer_manager.h"
#include "gui/input/focus_chain.h"
#include "gui/input/on_screen_keyboard.h"
#include "gui/input/pointer_dispatcher.h"
#include "gui/scene/layer.h"
#include "gui/scene/root_view.h"
#include "gui/scene/screen_manager.h"
#include "gui/text/tooltip.h"

namespace frontend {
namespace {

struct PageState {
  WeakRef<LayoutNode> shown;
  gui::Timer tick;
  Ref<LayoutNode> main;
  WeakRef<LayoutNode> main_focus;
  WeakRef<LayoutNode> queued;
  WeakRef<LayoutNode> queued_focus;
  bool popup_active = false;
  bool keyboard_made_way = false;
};

PageState& Pages() { return InSession<PageState>(); }

void AnnounceShown(const LayoutNode& node) {
  if (node.on_page_shown != nullptr) return node.on_page_shown();
  for (const Ref<LayoutNode>& child : node.children()) AnnounceShown(*child);
}

void ArrangeKeyboard(const LayoutNode& page) {
  bool& made_way = Pages().keyboard_made_way;
  if (page.hides_keyboard) {
    if (!gui::IsOnScreenKeyboardShown()) return;
    gui::HideOnScreenKeyboard();
    made_way = true;
  } else if (std::exchange(made_way, false)) {
    gui::ShowOnScreenKeyboard(gui::KeyboardKind::Unchanged);
  } else if (gui::IsOnScreenKeyboardShown()) {
    gui::RaiseOnScreenKeyboard();
  }
}

}  // namespace

void ShowPage(LayoutNode& page, LayoutNode* focus) {
  const Ref<LayoutNode> keep(&page);
  const WeakRef<LayoutNode> wanted_focus(focus);
  HideTooltip();

  const bool is_switch = ShownPage() != &page || page.layer() == nullptr;
  if (is_switch) {
    gui::GuiCancelPointerCapture();
    gui::GuiClearFocusChain();
    Pages().shown = &page;
    ApplyNodeChangesAndEnterFocusChain(page);
  } else {
    ApplyNodeChanges(page);
  }
  // Refreshing may have shown another page, or taken this one away.
  if (ShownPage() != &page || page.layer() == nullptr) return;

  gui::CLayer& layer = *page.layer();
  layer.BringToFront();
  gui::GetScreenManager().SetShownPage(&layer);
  if (is_switch)
    Pages().tick = gui::GetTimerManager().AddLayerTimer(layer, gui::CTimerManager::kTicksPerSecond);
  if (wanted_focus && wanted_focus->layer() != nullptr) gui::GuiSetFocus(wanted_focus->layer());
  AnnounceShown(page);
  gui::GetFocusChain().EnsureFocus();
  ArrangeKeyboard(page);
}

void HideTooltip() {
  gui::CLayer& tooltip = gui::GetRootView().GetTooltip().GetLayer();
  tooltip.SendToBack();
  tooltip.SetVisible(false);
}

void QueuePage(LayoutNode& page, LayoutNode* focus) {
  Pages().queued = &page;
  Pages().queued_focus = focus;
}

void ShowQueuedPage() {
  const Ref<LayoutNode> page = std::exchange(Pages().queued, nullptr).Lock();
  if (page) ShowPage(*page, Pages().queued_focus.get());
}

LayoutNode* ShownPage() { return Pages().shown.get(); }
bool IsOnShownPage(LayoutNode& node) { return &node.root() == ShownPage(); }

LayoutNode* MainPage() { return Pages().main.get(); }
LayoutNode* MainPageFocus() { return Pages().main_focus.get(); }

void SetMainPage(LayoutNode* page, LayoutNode* focus) {
  Pages().main = page;
  SetMainPageFocus(focus);
}

void SetMainPageFocus(LayoutNode* focus) { Pages().main_focus = focus; }

void ShowMainPage() {
  if (MainPage() != nullptr) ShowPage(*MainPage(), MainPageFocus());
}

LayoutNode* FocusedNode() {
  for (gui::CLayer* layer = gui::GetFocusChain().GetCurrent(); layer != nullptr;
       layer = layer->GetParent()) {
    const gui::CWidget* widget = gui::WidgetOf(layer);
    if (widget != nullptr && widget->GetCallbackContext() != nullptr)
      return static_cast<LayoutNode*>(widget->GetCallbackContext());
  }
  return nullptr;
}

bool& PopupActive() { return Pages().popup_active; }

void ClosePage() {
  if (PopupActive()) {
    gui::GetGuiApplication().SetModalCloseFlag();
  } else {
    ShowMainPage();
  }
}

}  // namespace frontend
