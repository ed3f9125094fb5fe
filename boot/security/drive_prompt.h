#pragma once

namespace boot {

// From now on, asks for the password of each locked drive that arrives. A member of
// HOOK_CHECK_BOOT_PASSWORD, which counts as having shown no prompt.
bool RegisterHddSecurityNotify();

// Asks once for each drive that is locked.
void PromptHddPasswordsAtBoot();

}  // namespace boot
