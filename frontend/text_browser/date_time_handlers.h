#pragma once

namespace frontend {

// A member of HOOK_SETUP_ENTER: gives the text page browser's date, time and numeric controls the
// board's own handlers. The graphical setup does not depend on them.
void PatchDateTimeControlHandlers();

}  // namespace frontend
