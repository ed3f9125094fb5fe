#pragma once

namespace frontend {

// Opens the fan control page on its first fan. Every change there acts at once, and is stored by
// the next save.
void ShowCoolixPage();

}  // namespace frontend
