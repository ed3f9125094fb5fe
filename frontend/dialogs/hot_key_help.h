#pragma once

namespace frontend {

// Lists the keys of setup, and returns at once.
void HotKeyGeneralHelp();

}  // namespace frontend
