#pragma once

// Keeps what the administrator password guards out of the reach of the operating system. The
// stores keep their runtime access, so that it can read them; what it writes to them is put back at
// the next start, as long as an administrator password is installed.

namespace boot {

// At driver entry, before anything reads the settings. When a setting was put back, the machine
// starts again, so that the board reads the administrator's values from power-on.
void GuardSettingsAtStart();

// On the POST screen: what the start found and put back.
void ShowSettingsGuardNotice();

// Around code from outside the firmware: a loader, an operating system, a shell.
void KeepSettingsBeforeLaunch();
void PutBackSettingsAfterLaunch();

}  // namespace boot
