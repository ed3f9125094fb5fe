#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "protocols/post_manager.h"

namespace frontend {

struct ListPopupRequest {
  std::u16string title;
  std::u16string help;
  std::vector<std::u16string> entries;
  // The entry that has the focus when the pop-up opens.
  size_t focused = 0;
};

// Waits for the user to pick an entry, and gives its index. The pop-up then stays on the screen
// until the caller shows another page. Either button and Esc give nothing, and show the main page.
// Without entries it shows an error that it does not wait for.
std::optional<size_t> RunListPopup(const ListPopupRequest& request);

// For gui::FrontEnd: an option list was used while a pop-up runs.
void ChooseInListPopup(uint16_t index);

// Where the item at `position` of a post-manager menu is shown, counted among the shown items.
uint16_t ShownPositionOf(std::span<const PostMenuItem> items, uint16_t position);

// Stands in for the post manager's ShowPostMenu while setup runs. Without a choice it returns
// EFI_UNSUPPORTED, and `*selected` names the first listed item.
EFI_STATUS EFIAPI GuiShowPostMenu(EFI_HII_HANDLE strings, uint16_t title, uint16_t help,
                                  PostMenuItem* items, uint16_t count, uint16_t* selected);

}  // namespace frontend
