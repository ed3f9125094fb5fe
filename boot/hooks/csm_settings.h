#pragma once

namespace boot {

// Arranges for the first save of this run of setup to derive the state of the compatibility support
// module from the user's choice and from secure boot.
void PrepareCsmSettingsHook();

}  // namespace boot
