#include "frontend/bridge/engine_pages.h"

#include <algorithm>

#include "base/owners.h"
#include "engine/browser/form_set_opening.h"
#include "engine/model/dynamic_form_sets.h"
#include "engine/model/form_set_database.h"
#include "engine/model/loader.h"
#include "frontend/actions/exit_actions.h"
#include "frontend/bridge/control_row.h"
#include "frontend/bridge/help_line.h"
#include "frontend/bridge/list_expansion.h"
#include "frontend/bridge/page_records.h"
#include "frontend/bridge/page_view.h"
#include "frontend/session/setup_session.h"
#include "frontend/session/setup_start.h"
#include "frontend/tree/realisation.h"
#include "frontend/tree/shown_page.h"
#include "gui/input/focus_chain.h"
#include "gui/scene/layer.h"
#include "gui/widgets/page_container.h"

namespace frontend {
namespace {

using engine::BoardForm;
using engine::PageIndex;
using engine::PageRecord;

struct Tab {
  PageIndex page;
  PageIndex page_to_show;  // The one that was last shown under the tab.
  WeakRef<LayoutNode> button;
};

struct EnginePages {
  WeakRef<LayoutNode> holder;
  int width = 0;
  int height = 0;
  std::vector<Ref<PageView>> views;
  Ref<PageView> current;
  Ref<PageView> previous;

  std::vector<Tab> tabs;
  // A tab that is given the focus only for its mark must not take that for a choice.
  bool marking_tab = false;

  std::vector<engine::ControlRecord> favourites;
  // While the favourites tab is chosen: how many pages below it the current one is.
  std::optional<size_t> favourites_depth;
  // The same, when the tab was last left; the tab returns there unless the favourites changed.
  size_t favourites_return_depth = 0;
  bool favourites_changed = true;
};

EnginePages& Pages() { return InSession<EnginePages>(); }

bool IsFrameShown() { return Pages().holder && IsOnShownPage(*Pages().holder); }

// The page and those above it, the topmost first. Forms that link in a circle end it early.
std::vector<Ref<PageRecord>> PathTo(PageIndex page) {
  std::vector<Ref<PageRecord>> path;
  for (Ref<PageRecord> at = FindPageRecordByPageId(page);
       at && std::find(path.begin(), path.end(), at) == path.end(); at = ParentPageOf(*at)) {
    path.insert(path.begin(), at);
  }
  return path;
}

Tab* FindTab(PageIndex page) {
  for (Tab& tab : Pages().tabs) {
    if (tab.page == page) return &tab;
  }
  return nullptr;
}

Ref<PageRecord> FavouritesPage() { return FindPageRecordByFormId(BoardForm::Favourites); }

Tab* TabOfPage(PageIndex page) {
  if (Pages().favourites_depth && FavouritesPage()) return FindTab(FavouritesPage()->index);
  const std::vector<Ref<PageRecord>> path = PathTo(page);
  return path.empty() ? nullptr : FindTab(path.front()->index);
}

void MarkTabOfPage(PageIndex page) {
  if (Tab* tab = TabOfPage(page)) tab->page_to_show = page;
}

// The tab keeps the focus when its page has nothing to take it.
void FocusCurrentPage() {
  const Ref<PageView> view = Pages().current;
  if (!view) return;
  if (const Tab* tab = TabOfPage(view->index()); tab != nullptr && tab->button) {
    const ScopedValue marking(Pages().marking_tab, true);
    gui::GuiSetFocus(tab->button->layer());
  }
  view->RestoreFocus();
}

void OnFrameShown() {
  if (gui::GetFocusChain().GetCurrent() == nullptr) FocusCurrentPage();
}

Ref<PageView> ViewOf(PageIndex page) {
  EnginePages& pages = Pages();
  for (const Ref<PageView>& view : pages.views) {
    if (view->index() == page) return view;
  }
  const Ref<PageView> view = MakeRef<PageView>(page, pages.width, pages.height);
  pages.holder->AppendChildNode(&view->node());
  return pages.views.emplace_back(view);
}

// Returns whether the rows were built anew.
bool UpdateRows(PageView& view, const PageRecord& page) {
  const bool lists_favourites =
      IsBoardForm(page, BoardForm::Favourites) && !Pages().favourites.empty();
  const bool rebuilt = view.UpdateDynamicRows(
      lists_favourites ? Pages().favourites : ExpandControls(page), bool{ParentPageOf(page)});
  if (!rebuilt) view.RefreshControlRows();
  return rebuilt;
}

gui::CPageContainer* ContainerOf(const Ref<PageView>& view) {
  return view ? view->node().WidgetAs<gui::CPageContainer>() : nullptr;
}

void EndPageSlides() {
  for (gui::CPageContainer* page : {ContainerOf(Pages().previous), ContainerOf(Pages().current)}) {
    if (page != nullptr) page->EndSlide();
  }
}

void StartPageSlide() {
  if (auto* page = ContainerOf(Pages().previous)) page->StartSlide(gui::PageSlide::FadeOut);
  if (auto* page = ContainerOf(Pages().current)) page->StartSlide(gui::PageSlide::SlideIn);
}

// Only the rows of the current page are in the focus chain.
void EnterCurrentPage() {
  LayoutNode& frame = Pages().holder->root();
  if (!IsFrameShown()) {
    if (MainPage() == &frame) SetMainPageFocus(nullptr);
    return ApplyNodeChanges(frame);
  }
  gui::GuiClearFocusChain();
  ApplyNodeChangesAndEnterFocusChain(frame);
  FocusCurrentPage();
}

void SwitchTo(const PageRecord& page) {
  EnginePages& pages = Pages();
  const Ref<PageView> view = ViewOf(page.index);
  EndPageSlides();
  if (view != pages.current) {
    if (pages.current) SetDormant(pages.current->node(), true);
    pages.previous = std::exchange(pages.current, view);
    SetDormant(view->node(), false);
  }
  engine::Selection().current_page = page.index;
  MarkTabOfPage(page.index);
  ShowHelpOf(nullptr);
  UpdateRows(*view, page);
  EnterCurrentPage();
}

Ref<PageRecord> ShowablePage(PageIndex index) {
  const Ref<PageRecord> page = FindPageRecordByPageId(index);
  if (!Pages().holder || !page) return nullptr;
  const Ref<PageRecord> opened = OpenedPage(page);
  return opened && CanBeShown(*opened) ? opened : nullptr;
}

bool IsCurrent(PageIndex page) { return Pages().current && Pages().current->index() == page; }

void LeaveFavouritesTab() {
  EnginePages& pages = Pages();
  if (pages.favourites_depth) pages.favourites_return_depth = *pages.favourites_depth;
  pages.favourites_depth.reset();
}

// The favourites tab's page, or the page below it that was shown last while the favourites stayed
// as they were.
Ref<PageRecord> FavouritesPageToShow(const Ref<PageRecord>& top) {
  EnginePages& pages = Pages();
  pages.favourites_depth = 0;
  const Tab* tab = FindTab(top->index);
  if (std::exchange(pages.favourites_changed, false) || tab == nullptr) return top;
  const Ref<PageRecord> page = ShowablePage(tab->page_to_show);
  if (!page || page == top) return top;
  pages.favourites_depth = pages.favourites_return_depth;
  return page;
}

}  // namespace

Ref<PageRecord> OpenedPage(const Ref<PageRecord>& page) {
  const EFI_HII_HANDLE handle = page->handle;
  const uint16_t form_id = page->form_id;
  if (!engine::OpenFormSet(handle) || page->InUse()) return page;
  for (const Ref<PageRecord>& each : engine::AllPages()) {
    if (each->handle == handle && each->form_id == form_id) return each;
  }
  return nullptr;
}

Layout EnginePageHolder(int width, int height) {
  Layout holder = Group()
                      .Size(width, height)
                      .Set({gui::PropertyId::NavigationMode, gui::NavigationMode::Transparent})
                      .Set({gui::PropertyId::Clip, true});
  EnginePages& pages = Pages();
  pages.holder = &holder.node();
  pages.width = width;
  pages.height = height;
  holder.node().on_page_shown = OnFrameShown;
  return holder;
}

Layout EngineTab(PageIndex page, Layout button) {
  Pages().tabs.push_back({page, page, &button.node()});
  return button.OnActivate([page] { OnTabSelected(page); });
}

void ShowEnginePage(PageIndex page) {
  const Ref<PageRecord> record = ShowablePage(page);
  if (!record) return;
  if (auto& depth = Pages().favourites_depth; depth && !IsCurrent(page)) ++*depth;
  if (IsBoardForm(*record, BoardForm::Favourites)) Pages().favourites_depth = 0;
  SwitchTo(*record);
}

void OnTabSelected(PageIndex tab_page) {
  EnginePages& pages = Pages();
  const Ref<PageRecord> top = ShowablePage(tab_page);
  if (pages.marking_tab || !top) return;
  LeaveFavouritesTab();
  Ref<PageRecord> page;
  if (IsBoardForm(*top, BoardForm::Favourites)) {
    page = FavouritesPageToShow(top);
  } else if (const Tab* tab = FindTab(tab_page)) {
    page = ShowablePage(tab->page_to_show);
  }
  if (!page) page = top;
  const bool slides = pages.current && !IsCurrent(page->index) && PageAnimationAllowed();
  SwitchTo(*page);
  if (slides) StartPageSlide();
}

void ShowEngineControl(const engine::ControlRecord& control) {
  const Ref<PageRecord> page = ShowablePage(control.page);
  if (!page) return;
  LeaveFavouritesTab();
  ViewOf(page->index)->RememberFocus(&control);
  SwitchTo(*page);
}

bool GoToParentPage() {
  const Ref<PageRecord> page = CurrentEnginePage();
  if (!page) return false;
  Ref<PageRecord> parent = ParentPageOf(*page);
  if (auto& depth = Pages().favourites_depth; depth && *depth > 0) {
    if (--*depth == 0 || !parent) {
      parent = FavouritesPage();
      depth = 0;
    }
  }
  if (!parent || !CanBeShown(*parent)) return false;
  SwitchTo(*parent);
  return true;
}

void LeaveEnginePage() {
  if (GoToParentPage()) return;
  // The driver that sent the forms waits for them to close; the Start page is no place to leave
  // its user in.
  if (engine::ShowsSentForms()) return ExitActionExitWithoutSaving();
  ExitActionDiscardToFrontPage();
}

Ref<PageRecord> CurrentEnginePage() {
  return Pages().current ? FindPageRecordByPageId(Pages().current->index()) : nullptr;
}

PageView* CurrentPageView() { return Pages().current.get(); }

LayoutNode* CurrentFormPage() { return Pages().current ? &Pages().current->node() : nullptr; }

void UpdateCurrentPageRows() {
  const Ref<PageView> view = Pages().current;
  const Ref<PageRecord> page = CurrentEnginePage();
  if (page && UpdateRows(*view, *page)) EnterCurrentPage();
  // A row of a list has a new copy of its help text.
  if (const LayoutNode* focus = FocusedNode(); focus != nullptr && focus->parent() != nullptr) {
    if (const ControlRow* row = ControlRowOf(*focus->parent())) ShowHelpOf(&row->control);
  }
}

std::u16string GetPagePathText(PageIndex page) {
  std::vector<Ref<PageRecord>> path = PathTo(page);
  if (const auto depth = Pages().favourites_depth; depth && FavouritesPage()) {
    path.erase(path.begin(), path.end() - static_cast<ptrdiff_t>(std::min(*depth, path.size())));
    path.insert(path.begin(), FavouritesPage());
  }
  std::u16string text;
  for (const Ref<PageRecord>& step : path) {
    if (step != path.front()) text += u'\\';
    text += GetPageTitle(*step);
  }
  return text;
}

void SetFavouriteControls(std::vector<engine::ControlRecord> controls) {
  Pages().favourites = std::move(controls);
  Pages().favourites_changed = true;
  const Ref<PageRecord> page = CurrentEnginePage();
  if (page && IsBoardForm(*page, BoardForm::Favourites)) UpdateCurrentPageRows();
}

}  // namespace frontend
