#pragma once

// The page on which the user picks favourites from a tree of all questions.

#include "engine/model/page_record.h"
#include "frontend/tree/layout_node.h"

namespace frontend {

// The parts of the page that a caller may look for.
enum class MarklistNode {
  Page,
  PageButton,  // [page index] of the tab whose tree it shows.
  TreeHolder,
  TreeMap,  // [page index]
  TreeItem,
  ScrollUp,
  ScrollDown,
  ExpandAll,
  ExpandLabel,
  FavouritesList,
  Favourite,  // [position in the list]
  Help,
  RecoverDefault,
  DeleteAll,
  Exit,
};

// When the forms are loaded: reads the favourites, and fills the favourites tab with them.
void InitMarklistPage();

// The frame's button. The page is made on first use in a run of setup.
void ShowMarklistPage();
// F3: the same, from the advanced frame only.
void HotKeyMarklist();

// Shows the tree of that tab's page; nothing for a page that has no tree. The focus goes to its
// first item when `focus_tree` is set.
void ShowTreeMapPage(engine::PageIndex page, bool focus_tree = true);

// Null while the page is not made, or shows no tree.
LayoutNode* FindVisibleTreeMapPage();

}  // namespace frontend
