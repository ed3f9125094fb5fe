#pragma once

namespace boot {

// Installs SETUP_ACCESS_PROTOCOL, unless an earlier start of setup did, and announces it.
void InstallSetupAccessProtocol();

}  // namespace boot
