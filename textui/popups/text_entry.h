#pragma once

#include <span>

#include "protocols/post_manager.h"

namespace textui {

// A window with one labelled field a line, run at TPL_APPLICATION whatever the caller's TPL. The
// fields' texts change only on success. EFI_ABORTED after Esc; EFI_UNSUPPORTED without strings or
// title, or when the window does not fit the screen.
EFI_STATUS ShowTextEntryPopup(EFI_HII_HANDLE strings, EFI_STRING_ID title,
                              std::span<TextEntryField> fields, TextEntryCheck check);

}  // namespace textui
