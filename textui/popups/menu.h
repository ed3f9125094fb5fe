#pragma once

#include <span>

#include "protocols/post_manager.h"

namespace textui {

// A menu of `items`, which their callbacks may change while it is open. Null `strings` means the
// driver's own, and a `title` or `help` of 0 none. `selected` counts in the shown order (hidden
// items last) on entry, and then follows the highlight as an index into `items`. EFI_ABORTED after
// Esc or an abort key; EFI_UNSUPPORTED when every item is hidden.
EFI_STATUS ShowTextMenuPopup(EFI_HII_HANDLE strings, EFI_STRING_ID title, EFI_STRING_ID help,
                             std::span<PostMenuItem> items, uint16_t& selected);

}  // namespace textui
