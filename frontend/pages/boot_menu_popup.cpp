/*
 * Offers the enabled boot entries in a popup and boots the chosen one. ShowBootMenuPopup() fills
 * the session's BootMenu afresh and shows the popup, or a message if nothing can be listed. The
 * list reports a position, which BootListedEntry() turns into a boot entry's index.
 */
#include "frontend/pages/boot_menu_popup.h"

#include "boot/options/boot_entries.h"
#include "frontend/bridge/special_actions.h"
#include "frontend/dialogs/confirm_dialog.h"
#include "frontend/parts.h"
#include "frontend/session/setup_session.h"
#include "frontend/tree/shown_page.h"
#include "generated/image_ids.h"
#include "generated/string_ids.h"

namespace frontend {
namespace {

struct BootMenu {
  // The listed entries' names, and their indexes among all boot entries.
  std::vector<std::u16string> names;
  // Runs parallel to `names`. With entries 0, 1 and 2, of which 1 is disabled, it holds {0, 2},
  // and position 1 boots entry 2.
  std::vector<size_t> entries;
  Ref<LayoutNode> page;
};

BootMenu& Menu() { return InSession<BootMenu>(); }

void ListEnabledEntries(BootMenu& menu) {
  const size_t count = boot::CountBootEntries();
  for (size_t entry = 0; entry < count; ++entry) {
    auto name = boot::GetBootEntryName(entry);
    // An entry without a name is left out as well.
    if (!name || boot::IsBootEntryDisabled(entry)) continue;
    menu.names.push_back(std::move(*name));
    menu.entries.push_back(entry);
  }
}

void BootListedEntry(uint64_t position) {
  if (position >= Menu().entries.size()) return;
  ShowMainPage();
  // The main page is up during the attempt. The popup comes back if the attempt reports failure,
  // which is why its page is kept.
  if (!BootEntryNow(Menu().entries[position])) ShowPage(*Menu().page);
}

Layout BuildBootMenuPopup(size_t count) {
  const DialogShape shape{
      .icon = ImageId::LargePowerIcon, .width = 620, .content_height = OptionListHeight(count)};
  return Dialog(shape, StringId::BootMenuPopupTitle,
                {OptionList()
                     .At(DialogShape::kContentLeft, DialogShape::kContentTop)
                     .Size(shape.content_width(), shape.content_height)
                     .Choices([] { return Menu().names; }, [] { return size_t{0}; })
                     .OnNumber(BootListedEntry)
                     .OnCancel(ClosePage)},
                {PushButton(StringId::Cancel, ClosePage)});
}

}  // namespace

void ShowBootMenuPopup() {
  // ListEnabledEntries() appends, so the names and indexes of the last opening must go first.
  BootMenu& menu = Menu() = {};
  ListEnabledEntries(menu);
  if (menu.entries.empty()) {
    ShowMessageBoxByIds(StringId::BootMenuPopupTitle, StringId::NoBootableDevice);
    return;
  }
  menu.page = BuildBootMenuPopup(menu.entries.size());
  ShowPage(*menu.page);
}

}  // namespace frontend
