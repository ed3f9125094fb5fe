/*
 * Builds a page that shows a tree of questions for each tab beside the list of favourites, and
 * answers its buttons. The session state owns the page, and its weak references point at nodes
 * inside it. A change goes first to the favourites list, then the items on the page are made anew
 * from it, and last the favourites tab gets the same controls. A tree is built when its tab is
 * first shown, and is only made dormant afterwards. The favourites must be loaded first, and a
 * tree gets the focus only while the page is on the screen.
 */
#include "frontend/favourites/favourites_page.h"

#include <algorithm>

#include "engine/browser/form_set_opening.h"
#include "engine/hii/strings.h"
#include "frontend/bridge/answers.h"
#include "frontend/bridge/engine_pages.h"
#include "frontend/bridge/page_records.h"
#include "frontend/favourites/favourites_list.h"
#include "frontend/favourites/tree_map.h"
#include "frontend/pages/advanced_frame.h"
#include "frontend/pages/main_screens.h"
#include "frontend/parts.h"
#include "frontend/session/setup_session.h"
#include "frontend/tree/realisation.h"
#include "frontend/tree/shown_page.h"
#include "generated/image_ids.h"
#include "generated/string_ids.h"
#include "gui/core/listener.h"
#include "gui/input/focus_chain.h"
#include "gui/scene/layer.h"
#include "gui/widgets/icon_button.h"
#include "gui/widgets/list_container.h"
#include "gui/widgets/marker_button.h"
#include "gui/widgets/page_container.h"

namespace frontend {
namespace {

using engine::ControlRecord;
using engine::PageIndex;
using engine::PageRecord;
using namespace theme;
using Node = MarklistNode;

// At 1024 x 768.
constexpr int kTop = kTopBarHeight + 12;
constexpr int kHeight = kBottomBarTop - 12 - kTop;
constexpr int kTreeCardWidth = 628;
constexpr int kTabsWidth = 164;
constexpr int kTreeLeft = kPadding + kTabsWidth + kGap;
// What the card leaves between the column of page buttons and its right padding. The left part is
// counted from the card's edge, so whatever lies directly on the page must add the card's own
// position to it.
constexpr int kTreeWidth = kTreeCardWidth - kTreeLeft - kPadding;
constexpr int kInnerTop = 52;
constexpr int kTreeHeight = kHeight - kInnerTop - kPadding;
constexpr int kSideLeft = kPadding + kTreeCardWidth + kGap;
constexpr int kSideWidth = 1024 - kPadding - kSideLeft;
constexpr int kHelpHeight = 240;
constexpr int kHowToHeight = 132;
constexpr int kListCardHeight = kHeight - kHelpHeight - kGap;
constexpr int kListWidth = kSideWidth - 2 * kPadding;
constexpr int kFavouriteHeight = 32;
constexpr int kTreeButton = 32;
constexpr int kExpandWidth = 150;
// Two square buttons with 4 pixels after each, and the wide one: 2 * (32 + 4) + 150 = 222. The
// bar's left edge on the page is worked out from this sum, so a further button must be counted
// here too.
constexpr int kTreeButtonsWidth = 2 * (kTreeButton + 4) + kExpandWidth;

// The state of the page for one session. Only `page` keeps nodes alive. The weak references are
// filled once, when the page is built, and are null before that, so functions that may run earlier
// test them.
struct Marklist {
  Ref<LayoutNode> page;
  WeakRef<LayoutNode> tree_holder;
  WeakRef<LayoutNode> list;
  WeakRef<LayoutNode> help;
  // The page whose tree is shown. It changes only in ShowTreeMapPage, and the focus handler of the
  // page buttons compares with it to tell whether there is anything to do.
  PageIndex shown_map = engine::kNoPage;
  // Pages whose tree was last unfolded as a whole by the button. Nodes that the user unfolds one
  // by one are not noted here.
  std::vector<PageIndex> expanded_maps;
  // The tree item that has the focus, whose help is shown.
  std::optional<ControlRecord> help_subject;
};

Marklist& State() { return InSession<Marklist>(); }

bool IsTreeExpanded() {
  const std::vector<PageIndex>& expanded = State().expanded_maps;
  return std::find(expanded.begin(), expanded.end(), State().shown_map) != expanded.end();
}

// The top-level pages that get a button and a tree. Pages of other form sets go, as only the
// board's own questions can be favourites, and so does the favourites tab itself, which would only
// repeat questions from elsewhere.
std::vector<Ref<PageRecord>> TreeMapPages() {
  std::vector<Ref<PageRecord>> pages = TopLevelPages();
  std::erase_if(pages, [](const Ref<PageRecord>& page) {
    return page->form_set.guid != engine::kBoardFormSetGuid ||
           IsBoardForm(*page, engine::BoardForm::Favourites);
  });
  return pages;
}

// Runs each time the help paragraph is refreshed, so a change of `help_subject` shows only after a
// refresh of that node. Without a subject the paragraph is empty.
std::u16string HelpText() {
  const auto& subject = State().help_subject;
  return subject ? GetHelpText(*subject) : u"";
}

// The loss of the focus has to be reported before the gain of the next item. In the other order
// the reset would wipe out the subject that was just set.
void OnTreeItemFocus(const ControlRecord& control, bool gained) {
  if (gained) {
    State().help_subject = control;
  } else {
    State().help_subject.reset();
  }
  RefreshNow(State().help.get());
}

// The search can run on past the node when nothing inside it takes the focus. The check of the
// result keeps the focus where it is in that case, as for a tree without items.
void FocusFirstIn(LayoutNode* node) {
  if (node == nullptr || node->layer() == nullptr) return;
  gui::CLayer* found = gui::CLayer::FindNextFocusable(node->layer());
  if (found != nullptr && found->IsInside(*node->layer())) gui::GuiSetFocus(found);
}

// ---- The favourites ----

void ShowFavouritesTab() {
  // The tab shows their values. Opening may build a form set anew, and so its questions.
  for (const ControlRecord& control : Favourites().Controls()) engine::OpenFormSet(control.handle);
  // Asks for the controls a second time on purpose: the copies that the loop went through may
  // describe questions from before a form set was built anew.
  SetFavouriteControls(Favourites().Controls());
}

// Declared ahead because the calls form a ring: an item calls this, a removal rebuilds the list,
// and the rebuilding makes items.
void OnFavouriteItem(const ControlRecord& control, uint64_t command);

// The closures hold their own copy of the control, so an item does not depend on the vector it was
// made from. The position serves only for the node's id; a removal looks the place up again from
// the control.
Layout FavouriteItem(const ControlRecord& control, size_t position) {
  return Layout(LayoutType::MarkerButton, NodeId(Node::Favourite)[position])
      .Style(kControlBox)
      .Style(kControlText)
      .Style(kQuietColours)
      .Set({PropertyId::TextSize, kSmallSize})
      .Size(kListWidth - 12, kFavouriteHeight)
      .Set({PropertyId::TextX, 10})
      .Set({PropertyId::TitleVerticalAlignment, gui::Alignment::Centre})
      .Set({PropertyId::MarkerImageId, ImageId::FavouriteRemove})
      .Set({PropertyId::MarkerImageIdHover, ImageId::FavouriteRemoveLit})
      .Text([control] { return GetPromptText(control); })
      .OnNumber([control](uint64_t command) { OnFavouriteItem(control, command); });
}

// Gives the list the items of the favourites as they are now.
void RebuildFavouritesList() {
  LayoutNode* list = State().list.get();
  // Before the page is first shown there is no list to fill. MarklistPage then makes the items
  // from the favourites as they are at that time.
  if (list == nullptr) return;
  list->RemoveChildren();
  size_t position = 0;
  for (const ControlRecord& control : Favourites().Controls()) {
    list->AppendChildNode(FavouriteItem(control, position++));
  }
  ApplyNodeChanges(*list);
  // A shorter list would stay scrolled beyond its end.
  if (auto* widget = list->WidgetAs<gui::CListContainer>()) {
    widget->GetScrolledLayer().Layout();
    widget->ScrollTo({0, 0});
  }
}

// Whether the focus is on one of the list's items.
bool IsFavouriteFocused() {
  const LayoutNode* focus = FocusedNode();
  const LayoutNode* list = State().list.get();
  return focus != nullptr && list != nullptr && focus->parent() == list;
}

// Compares the page and both keys, which is enough to find the same question in a fresh copy of
// the list. Gives the number of controls when the question is not there, so it must be called
// before the entry is removed.
size_t PositionOf(const ControlRecord& control) {
  const std::vector<ControlRecord> controls = Favourites().Controls();
  const auto found = std::find_if(controls.begin(), controls.end(), [&](const auto& listed) {
    return listed.page == control.page && listed.key == control.key &&
           listed.sub_key == control.sub_key;
  });
  return static_cast<size_t>(found - controls.begin());
}

void FocusFavouriteAt(size_t position) {
  LayoutNode* list = State().list.get();
  if (list == nullptr) return;
  // With no favourite left there is no item to take the focus, so it goes to the first item of the
  // shown tree.
  if (list->children().empty()) return FocusFirstIn(FindVisibleTreeMapPage());
  // After a removal the next item has moved up to the old position. Of four items, removing
  // position 1 focuses the new 1; removing position 3 leaves three, and min(3, 2) focuses position
  // 2.
  const auto& item = list->children()[std::min(position, list->children().size() - 1)];
  if (item->layer() == nullptr || list->layer() == nullptr) return;
  gui::GuiSetFocus(item->layer());
  // The items have their places only after this.
  gui::GetListenerList().DispatchPendingListeners();
  gui::GetFocusChain().SetFocusAnchor(item->layer());
  list->layer()->SendEvent(gui::LayerEvent::RevealFocus);
}

// A control that is listed already, or a full list, ends here with nothing redrawn or scrolled.
void AddFavourite(const ControlRecord& control) {
  if (!Favourites().AddFavourite(control)) return;
  RebuildFavouritesList();
  ShowFavouritesTab();
  // The rebuilding has scrolled the list to its top, so it is sent to its end afterwards. Pending
  // listeners run first, because the new items have no places until then.
  if (gui::CWidget* list = State().list ? State().list->widget() : nullptr) {
    gui::GetListenerList().DispatchPendingListeners();
    list->OnAction(EngineAction::ShowEnd);
  }
}

// A focused item passes the focus to the next one, or to the one before the last. The pointer may
// remove an item while the focus is elsewhere, and then it stays there.
void RemoveFocusedFavourite(const ControlRecord& control) {
  const size_t position = PositionOf(control);
  // Both the position and the focus must be read before the removal: the entry is gone after it,
  // and the rebuilding replaces the very node that has the focus.
  const bool was_focused = IsFavouriteFocused();
  if (!Favourites().RemoveFavouriteEntry(control)) return;
  // `control` may live in the closure of an item that is dropped here, so nothing below reads it;
  // the position is a plain number and stays valid.
  RebuildFavouritesList();
  ShowFavouritesTab();
  if (was_focused) FocusFavouriteAt(position);
}

void GoToFavourite(const ControlRecord& control) {
  ShowMainPage();
  ShowEngineControl(control);
}

void OnFavouriteItem(const ControlRecord& control, uint64_t command) {
  // The marker button reports its main part and its marker through one number. Any command other
  // than the main one removes the favourite.
  if (command == gui::CMarkerButton::kMainCommand) return GoToFavourite(control);
  RemoveFocusedFavourite(control);
}

void DeleteAllFavourites() {
  // Changes only the list in memory; the calls after it bring the page and the tab into line with
  // it.
  Favourites().DeleteAllFavourites();
  RebuildFavouritesList();
  ShowFavouritesTab();
}

void RecoverDefaultFavourites() {
  Favourites().RecoverDefaultFavourites();
  RebuildFavouritesList();
  ShowFavouritesTab();
}

// ---- The tree ----

bool IsInside(const LayoutNode& node, const LayoutNode& ancestor) {
  for (const LayoutNode* at = &node; at != nullptr; at = at->parent()) {
    if (at == &ancestor) return true;
  }
  return false;
}

void ScrollTree(EngineAction action) {
  LayoutNode* map = FindVisibleTreeMapPage();
  gui::CWidget* list = map != nullptr ? map->widget() : nullptr;
  if (list == nullptr) return;
  // The list moves the focus with it, so it starts from an item of its own.
  const LayoutNode* focus = FocusedNode();
  // The action below goes to whatever has the focus. Were that the scroll button or a page button,
  // the tree would not move, so the focus enters the tree first.
  if (focus == nullptr || !IsInside(*focus, *map)) FocusFirstIn(map);
  if (gui::CLayer* current = gui::GetFocusChain().GetCurrent()) {
    if (gui::CWidget* item = gui::WidgetOf(current)) item->OnAction(action);
  }
}

void ScrollTreeUp() { ScrollTree(EngineAction::PageUp); }
void ScrollTreeDown() { ScrollTree(EngineAction::PageDown); }

void RefreshExpandIcon();

void ToggleExpandAll() {
  LayoutNode* map = FindVisibleTreeMapPage();
  if (map == nullptr || map->layer() == nullptr) return;
  // Decided once, before the vector changes, since IsTreeExpanded reads that same vector. A page
  // is added only when it is missing, so it is never listed twice.
  const bool expand = !IsTreeExpanded();
  std::vector<PageIndex>& expanded = State().expanded_maps;
  if (expand) {
    expanded.push_back(State().shown_map);
  } else {
    std::erase(expanded, State().shown_map);
  }
  // A tree that has the focus keeps it on its first node.
  map->layer()->SendEvent(expand ? gui::LayerEvent::ExpandAll : gui::LayerEvent::CollapseAll);
  if (auto* list = map->WidgetAs<gui::CListContainer>()) list->ScrollTo({0, 0});
  RefreshExpandIcon();
}

Layout TreeButton(ImageId icon, void (*action)(), Node id) {
  return ToolButton(icon, std::u16string(), action, id)
      .Set({PropertyId::TitleAreaAutoSize, false})
      .Set({PropertyId::StartX, 6})
      .Size(kTreeButton, kTreeButton);
}

// Gives one of the button's four looks, with `look` from 0 to 3 in the order of `kLooks`. The last
// two share an image, so a focused button looks the same under the pointer.
gui::PropertyRecord ExpandIcons(bool expanded, size_t look) {
  constexpr gui::PropertyId kLooks[] = {PropertyId::IconId, PropertyId::IconIdHover,
                                        PropertyId::IconIdFocused, PropertyId::IconIdHoverFocused};
  constexpr ImageId kExpand[] = {ImageId::ExpandAll, ImageId::ExpandAllHover,
                                 ImageId::ExpandAllFocused, ImageId::ExpandAllFocused};
  constexpr ImageId kCollapse[] = {ImageId::CollapseAll, ImageId::CollapseAllHover,
                                   ImageId::CollapseAllFocused, ImageId::CollapseAllFocused};
  return {kLooks[look], expanded ? kCollapse[look] : kExpand[look]};
}

Layout ExpandButton() {
  Layout button =
      ToolButton(ImageId::ExpandAll, StringId::ExpandAll, ToggleExpandAll, Node::ExpandAll)
          .Text([] {
            return engine::GetEngineString(IsTreeExpanded() ? StringId::CollapseAll
                                                            : StringId::ExpandAll);
          })
          .Height(kTreeButton);
  // The four images start as those for unfolding, which fits a tree that has just been built.
  // RefreshExpandIcon replaces them when a tree is shown or toggled.
  for (size_t look = 0; look < 4; ++look) button.Set(ExpandIcons(false, look));
  return button;
}

// The images of the button follow the state of the shown tree.
void RefreshExpandIcon() {
  LayoutNode* button = State().page ? State().page->FindNodeById(Node::ExpandAll) : nullptr;
  auto* widget = button != nullptr ? button->WidgetAs<gui::CIconButton>() : nullptr;
  if (widget == nullptr) return;
  const bool expanded = IsTreeExpanded();
  const gui::PropertyRecord icons[] = {ExpandIcons(expanded, 0), ExpandIcons(expanded, 1),
                                       ExpandIcons(expanded, 2), ExpandIcons(expanded, 3)};
  widget->ApplyProperties(icons);
  widget->RefreshAppearance();
  RefreshNow(button);
}

// Moving the focus onto the button shows its tree but leaves the focus here; activating it moves
// on into the tree.
Layout PageButton(const PageRecord& page) {
  return Tab(NodeId(Node::PageButton)[page.index])
      .Size(kTabsWidth, 34)
      .Set({PropertyId::TitleAreaAutoSize, false})
      .Set({PropertyId::TitleHorizontalAlignment, gui::Alignment::Start})
      .Text([index = page.index] {
        const Ref<PageRecord> record = FindPageRecordByPageId(index);
        return record ? GetPageTitle(*record) : u"";
      })
      .OnFocus([index = page.index](bool gained) {
        // The comparison also stops a loop: ShowTreeMapPage gives the focus to this button itself,
        // but has set `shown_map` by then, so the handler does not start it again.
        if (gained && State().shown_map != index) ShowTreeMapPage(index, false);
      })
      .OnActivate([index = page.index] { ShowTreeMapPage(index); });
}

Layout PageButtons() {
  Layout list = Layout(LayoutType::VerticalList)
                    .Size(kTabsWidth, kTreeHeight)
                    .Set({PropertyId::ListSpacing, 4})
                    .Set({PropertyId::FocusMarkTracking, true});
  for (const Ref<PageRecord>& page : TreeMapPages()) list.Add(PageButton(*page));
  return list;
}

// The parts of the tree's card lie directly on the page, so that each is a stop of the Tab key.
Layout TreeCard() {
  return TitledCard(ImageId::ListIcon, StringId::SetupTreeMap, kTreeCardWidth, kHeight)
      .Holding({Well().At(kTreeLeft, kInnerTop).Size(kTreeWidth, kTreeHeight)});
}

// 8 less than the well in both directions, which leaves a margin of 4 on each side once the holder
// is placed 4 further in. The trees are built with the same reduced size.
Layout TreeHolder() { return Group(Node::TreeHolder).Size(kTreeWidth - 8, kTreeHeight - 8); }

Layout TreeButtons() {
  return ButtonBar()
      .Size(kTreeButtonsWidth, kTreeButton)
      .Holding({
          TreeButton(ImageId::ScrollUpArrow, ScrollTreeUp, Node::ScrollUp),
          TreeButton(ImageId::ScrollDownArrow, ScrollTreeDown, Node::ScrollDown),
          ExpandButton().Width(kExpandWidth),
      });
}

Layout FavouritesCard() {
  return TitledCard(ImageId::StarIcon, StringId::MarklistTitle, kSideWidth, kListCardHeight)
      .Holding({
          Well().At(kPadding, kInnerTop).Size(kListWidth, kListCardHeight - kInnerTop - kPadding),
          Layout(LayoutType::VerticalList, Node::FavouritesList)
              .At(kPadding + 6, kInnerTop + 6)
              .Size(kListWidth - 6, kListCardHeight - kInnerTop - kPadding - 12)
              .Set({PropertyId::ListSpacing, 2})
              .Set({PropertyId::Clip, true}),
      });
}

// How the page works, and below it the help of the focused question.
Layout HelpCard() {
  // The text starts to the right of the icon in both parts. Downwards, the instructions take 132
  // from 14, the line lies at 154 and the help runs from 164 for 240 - 132 - 40 = 68, ending 8
  // above the card's edge.
  constexpr int kTextLeft = kPadding + kIconSize + kGap;
  constexpr int kTextWidth = kSideWidth - kPadding - kTextLeft;
  return Card()
      .Size(kSideWidth, kHelpHeight)
      .Holding({
          SmallIcon(ImageId::InformationIcon).At(kPadding, 14),
          Paragraph()
              .Style(kHelpText)
              .At(kTextLeft, 14)
              .Size(kTextWidth, kHowToHeight)
              .Text(StringId::MarklistHelp),
          Hairline(kSideWidth - 2 * kPadding).At(kPadding, kHowToHeight + 22),
          Paragraph(Node::Help)
              .Style(kBodyText)
              .Set({PropertyId::TextSize, kSmallSize})
              .At(kTextLeft, kHowToHeight + 32)
              .Size(kTextWidth, kHelpHeight - kHowToHeight - 40)
              .Text(HelpText),
      });
}

void LeaveMarklistPage() {
  State().help_subject.reset();
  ShowMainPage();
}

// The page buttons, the tree holder and the tree buttons are placed in page coordinates although
// they appear on the card. Hence the extra `kPadding` and `kTop` in their positions, and they must
// follow the card so as to lie over it.
Ref<LayoutNode> BuildMarklistPage() {
  return Screen(Node::Page)
      .OnCancel(LeaveMarklistPage)
      // Tab goes round the parts of the page.
      .Set({PropertyId::NavigationMode, gui::NavigationMode::Row})
      .Holding({
          TopBar(StringId::MarklistTitle),
          TreeCard().At(kPadding, kTop),
          PageButtons().At(2 * kPadding, kTop + kInnerTop),
          TreeHolder().At(kPadding + kTreeLeft + 4, kTop + kInnerTop + 4),
          TreeButtons().At(kTreeCardWidth - kTreeButtonsWidth, kTop + 10),
          FavouritesCard().At(kSideLeft, kTop),
          HelpCard().At(kSideLeft, kTop + kListCardHeight + kGap),
          BottomBar({
              ToolButton(ImageId::RestoreIcon, StringId::RecoverDefault, RecoverDefaultFavourites,
                         Node::RecoverDefault),
              ToolButton(ImageId::ErrorIcon, StringId::DeleteAll, DeleteAllFavourites,
                         Node::DeleteAll),
              ToolButton(ImageId::BackIcon, StringId::MarklistExit, LeaveMarklistPage, Node::Exit),
          }),
      });
}

LayoutNode& MarklistPage() {
  Marklist& state = State();
  // The page is built once and then kept, with its trees. The nodes are looked up by id here, so
  // the ids in the builders and these lookups must agree.
  if (!state.page) {
    state.page = BuildMarklistPage();
    state.tree_holder = state.page->FindNodeById(Node::TreeHolder);
    state.list = state.page->FindNodeById(Node::FavouritesList);
    state.help = state.page->FindNodeById(Node::Help);
    for (const ControlRecord& control : Favourites().Controls()) {
      // The count of children before the append serves as the position: 0 for the first item, then
      // 1, and so on, the same numbering as in RebuildFavouritesList.
      state.list->AppendChildNode(FavouriteItem(control, state.list->children().size()));
    }
  }
  return *state.page;
}

LayoutNode* FindTreeMapPage(PageIndex page) {
  LayoutNode* holder = State().tree_holder.get();
  return holder != nullptr ? holder->FindNodeById(NodeId(Node::TreeMap)[page]) : nullptr;
}

}  // namespace

void InitMarklistPage() {
  // Setup may show only another driver's form, and then the defaults would be lost for the boot.
  if (!FindPageRecordByFormId(engine::BoardForm::Main)) return;
  // Must come before the tab is filled, which reads the loaded list.
  Favourites().Load();
  ShowFavouritesTab();
}

void ShowMarklistPage() {
  LayoutNode& page = MarklistPage();
  // Cleared before the refresh, so that the help text is worked out as empty and not for the item
  // focused on the last visit.
  State().help_subject.reset();
  // Texts may be in another language now. A refresh folds the trees up.
  RefreshPageValues(page);
  // Has to match the folded trees, or the button would offer to fold up a tree that is folded
  // already.
  State().expanded_maps.clear();
  // Must precede the choice of a tree: ShowTreeMapPage leaves out all work on the focus while the
  // page is not the shown one.
  ShowPage(page);
  // It always opens on the tree of the main tab.
  const Ref<PageRecord> main = FindPageRecordByFormId(engine::BoardForm::Main);
  const std::vector<Ref<PageRecord>> pages = TreeMapPages();
  if (main) {
    ShowTreeMapPage(main->index);
  } else if (!pages.empty()) {
    ShowTreeMapPage(pages.front()->index);
  }
}

void HotKeyMarklist() {
  if (Is(ShownPage(), MainScreen::AdvancedFrame)) ShowMarklistPage();
}

void ShowTreeMapPage(PageIndex page, bool focus_tree) {
  Marklist& state = State();
  LayoutNode* holder = state.tree_holder.get();
  const Ref<PageRecord> record = FindPageRecordByPageId(page);
  // An unknown page, or a call before the page is built, leaves the shown tree and the state
  // untouched.
  if (holder == nullptr || !record) return;
  LayoutNode* map = FindTreeMapPage(page);
  if (map == nullptr) {
    map = &holder->AppendChildNode(BuildTreeMap(*record, kTreeWidth - 8, kTreeHeight - 8,
                                                {.add = AddFavourite, .focus = OnTreeItemFocus}));
  }
  // The trees share one holder, so all but the chosen one are made dormant. Those built earlier
  // stay as children and are found again by their page index.
  for (const Ref<LayoutNode>& child : holder->children()) SetDormant(*child, child.get() != map);
  // Set before any focus moves, as the handlers of the page buttons and the icon of the expand
  // button read it.
  state.shown_map = page;
  state.help_subject.reset();

  LayoutNode& root = holder->root();
  if (!IsOnShownPage(root)) return;
  // A focused page button must keep the focus while the chain is filled again.
  const WeakRef<gui::CLayer> focus(gui::GetFocusChain().GetCurrent());
  // The chain still holds the items of the previous tree. It is emptied and filled from the root,
  // so that it matches the nodes that are awake now.
  gui::GuiClearFocusChain();
  ApplyNodeChangesAndEnterFocusChain(root);
  RefreshExpandIcon();
  RefreshNow(state.help.get());
  if (gui::CLayer* layer = map->layer()) layer->BringToFront();
  if (focus_tree) {
    // The page's button keeps the mark of the list while the focus is in the tree.
    if (LayoutNode* button = root.FindNodeById(NodeId(Node::PageButton)[page])) {
      if (button->layer() != nullptr) gui::GuiSetFocus(button->layer());
    }
    // Does nothing for a tree without focusable items, and then the focus stays on the page button
    // that got it just before.
    FocusFirstIn(map);
  } else if (focus) {
    gui::GuiSetFocus(focus.get());
  }
  // Covers the cases in which nothing above has set a focus, such as when there was none before or
  // its layer is gone.
  gui::GetFocusChain().EnsureFocus();
}

LayoutNode* FindVisibleTreeMapPage() {
  return State().shown_map != engine::kNoPage ? FindTreeMapPage(State().shown_map) : nullptr;
}

}  // namespace frontend
