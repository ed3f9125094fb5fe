#pragma once

#include "engine/model/package_notifications.h"
#include "engine/model/page_record.h"

// Form sets that drivers add, update and remove while setup runs.

namespace engine {

// The presentation on screen, which has objects of its own for pages and controls. The engine has
// brought its tables and the variable caches up to date before it calls any of these but HidePage.
class FormSetObserver {
 public:
  virtual ~FormSetObserver() = default;

  // The page is about to go out of use. Its index may come back with other controls.
  virtual void HidePage(const PageRecord& page) = 0;
  // Links on any page may lead elsewhere now: copies of controls should be taken again.
  virtual void RebindPageControls() = 0;
  // A page was added, or replaces a hidden one.
  virtual void BuildPage(PageIndex page) = 0;
  // The page on screen was hidden: this is its replacement, or the designated parent page.
  virtual void ShowPage(PageIndex page) = 0;
  // An event of its driver has refreshed a question of the page on screen.
  virtual void RedrawCurrentPage() = 0;
};

// Null for none. The observer must stay alive until it is replaced.
void SetFormSetObserver(FormSetObserver* observer);

// Kept by the presentation and read by the engine.
struct PageSelection {
  PageIndex current_page = kMainPage;
  // The page that lists other drivers' root forms; kMainPage while there is none.
  PageIndex designated_parent_page = kMainPage;
};

PageSelection& Selection();

// Brings the tables in line with the HII database, and refreshes the questions whose event was
// signalled. For the presentation's loop to call on every pass on which no control is being edited;
// cheap when nothing is queued, and does nothing inside a call to a driver. True when a form set
// changed.
bool ApplyPackageNotifications();

// Lets go of the controls and packages of removed pages; their slots stay reserved for the same
// forms. EFI_UNSUPPORTED while no database is loaded.
EFI_STATUS ClearRemovedPageMarks();

}  // namespace engine
