#pragma once

// The two pages of the front page that boot: the order of the boot options, and the list of boot
// entries to start at once. Each is made again whenever it is shown, from the options as they are.

namespace frontend {

void ShowBootOrderPage();
void ShowBootNowPage();

// The save button: asks, then stores the shown order in BootOrder and goes to the front page.
void OnBootOrderSave();
// The back button: asks, then goes to the front page.
void OnBootNowBack();

}  // namespace frontend
