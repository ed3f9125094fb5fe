#pragma once

namespace boot {

// The driver's own member of HOOK_SETUP_ENTER: makes the board's tab forms top-level pages, and
// keeps the forms that only hold others together out of sight.
void SetupEnterPageFixes();

}  // namespace boot
