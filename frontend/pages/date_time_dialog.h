#pragma once

namespace frontend {

// The dialog that sets the clock. Its fields follow the clock until one of them is edited.
void OpenDateTimeDialog();

}  // namespace frontend
