#pragma once

#include <cstdint>

namespace boot {

enum class Ask : bool { No, Yes };

// Takes back every change since the last save, deleted options too. Returns kChoiceYes, or the
// user's other answer to the text box that asks first.
uint8_t ReloadSetupValues(Ask ask = Ask::No);

// The same behind the "Exit Without Saving" question; false when the user said no.
bool ConfirmReloadSetupValues();

}  // namespace boot
