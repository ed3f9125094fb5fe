#pragma once

namespace boot {

// Puts the security device's real state back into the questions that defaults have just reset.
void UpdateTpmQuestionsHook();

}  // namespace boot
