#pragma once

#include "utilities/wizard/wizard_state.h"

namespace utilities {

// Port selection when the RAID driver answers, else the question whether to switch RAID mode on.
void OpenRaidTab();

void ShowRaidPanel(RaidPanel panel);

// The buttons of the RAID tab, by node.
void OnRaidWizardButton(WizardNode button);

// "Yes" on the introduction: saves, and restarts with the controller in RAID mode.
void ConfirmRaidSetupReset();

// The level that "Next" on the shown level panel creates: the last one pressed there, else the
// panel's first.
RaidLevel LevelToCreate();

// Lists the volumes and their disks in a pop-up.
void OnRaidVolumeInfoButton();

}  // namespace utilities
