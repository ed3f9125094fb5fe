#pragma once

namespace frontend {

// The menu behind F8 at POST. Returns when the user asked for setup, or when nothing would boot.
void RunPostBootMenu();

}  // namespace frontend
