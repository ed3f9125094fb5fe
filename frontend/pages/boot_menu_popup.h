#pragma once

namespace frontend {

// Lists the enabled boot entries. The chosen one is booted at once; if it returns, setup goes on.
void ShowBootMenuPopup();

}  // namespace frontend
