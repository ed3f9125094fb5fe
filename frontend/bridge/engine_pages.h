#pragma once

#include <string>
#include <vector>

#include "engine/model/page_record.h"
#include "frontend/tree/layout.h"

// The engine's forms as pages of the advanced frame, and the ways from one to another. A page is
// built when it is first shown.
namespace frontend {

// ---- The frame's parts ----

// The container in which the pages are shown. It belongs directly in the frame's
// SetupPageContainer, and the frame only places it.
Layout EnginePageHolder(int width, int height);

// A label that shows the help text of the focused row.
Layout EngineHelpLine();

// Makes `button`, which takes the focus, the tab of one of TopLevelPages(). The tab of the shown
// page is given the focus for a moment, so it carries its strip's focus mark.
Layout EngineTab(engine::PageIndex page, Layout button);

// ---- Opening ----

// The page once its driver has heard that its forms open, which it does the first time that one
// of them is shown or looked into; anything that shows another driver's questions asks here. The
// driver may build its forms anew as they open: null when this one is gone then.
Ref<engine::PageRecord> OpenedPage(const Ref<engine::PageRecord>& page);

// ---- Switching ----

// Nothing happens for a page that cannot be shown. The frame need not be the shown page.
void ShowEnginePage(engine::PageIndex page);

// Shows the page that was last shown under the tab. EngineTab calls it.
void OnTabSelected(engine::PageIndex tab_page);

// Shows the control's page, under its own tab, with the focus on its row.
void ShowEngineControl(const engine::ControlRecord& control);

// Returns to the page above the current one; false, with nothing done, at the top.
bool GoToParentPage();

// The same, but at the top it asks whether to discard everything and go to the front page, or, in
// forms that another driver sent, to close them and go back to that driver.
void LeaveEnginePage();

// ---- State ----

// Both are null before the first page is shown.
Ref<engine::PageRecord> CurrentEnginePage();
LayoutNode* CurrentFormPage();

// The titles from the tab's page down to this one, joined by "\".
std::u16string GetPagePathText(engine::PageIndex page);

// The rows of the favourites tab. Without any it shows its form's own.
void SetFavouriteControls(std::vector<engine::ControlRecord> controls);

}  // namespace frontend
