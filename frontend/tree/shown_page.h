#pragma once

// Which page is on the screen, and to which one dialogs return.

#include "frontend/tree/layout_node.h"

namespace frontend {

// Brings the page to the front, realising it first if need be, and gives it the keyboard: `focus`,
// or else its first item that takes the focus. Pages beneath stay as they are.
void ShowPage(LayoutNode& page, LayoutNode* focus = nullptr);

// ShowPage does this too.
void HideTooltip();

// ShowPage after the current pass, for a handler that must not lose its own page yet.
void QueuePage(LayoutNode& page, LayoutNode* focus = nullptr);
void ShowQueuedPage();

// The page shown last; null when it no longer exists.
LayoutNode* ShownPage();
bool IsOnShownPage(LayoutNode& node);

// The page that is shown again when a dialog closes, and its item that then has the focus.
LayoutNode* MainPage();
LayoutNode* MainPageFocus();
void SetMainPage(LayoutNode* page, LayoutNode* focus = nullptr);
void SetMainPageFocus(LayoutNode* focus);
void ShowMainPage();

// The item of the shown page that has the focus; null when none has.
LayoutNode* FocusedNode();

// Set while a modal pop-up runs its own loop.
bool& PopupActive();

// What Esc does on most pages: ends a modal pop-up's loop, or else shows the main page.
void ClosePage();

}  // namespace frontend
