#pragma once

// The "Start" screen, to which the user comes from setup after discarding the changes, and the two
// boot pages that it opens.

#include "frontend/tree/layout_node.h"

namespace frontend {

enum class FrontPageNode {
  Page,
  Tiles,
  Tile,  // [button number], as FrontPageButton.
  BootOrderPage,
  BootOrderList,
  BootOrderEntry,  // [boot option number]
  BootOrderSave,
  BootOrderBack,
  BootNowPage,
  BootNowList,
  BootNowEntry,  // [boot entry index]
  BootNowBack,
};

// Makes it the main page, and shows it.
void ShowFrontPage();

// Its tiles.
void FrontPageSetup();
void FrontPageExit();
void FrontPageShell();
void FrontPageBootOrder();
void FrontPageBootNow();

}  // namespace frontend
