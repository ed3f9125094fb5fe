#pragma once

#include "utilities/wizard/wizard_state.h"

namespace utilities {

// Opens the wizard on top of the main page, on the overclocking tab unless setup started for the
// RAID tab. Its Cancel buttons show the main page again.
void ShowTuningWizard();

// Setup has started after a reset that the RAID tab asked for. The wizard opens on that tab for
// the rest of this run of setup.
void ResumeRaidWizard();

void SelectWizardTab(WizardTab tab);

// The buttons of the overclocking tab, by node.
void OnOcWizardButton(WizardNode button);

// Leaves the wizard for the main page.
void BackToMainPage();

// Shows the wizard's page again, with the focus on that node.
void FocusWizardNode(WizardNode node);
void RefreshWizard();

// Starts the introduction's spinner, which gives way to the processor and memory texts.
void StartIntroAnimation();

}  // namespace utilities
