#pragma once

namespace utilities {

// Lists the solid-state drives, as the main page until the user leaves. An erase ends with a reset.
void OpenSecureErasePage();

// Early in each boot: asks for setup when an erase had to wait for this restart.
void ReadSecureEraseRequest();

}  // namespace utilities
