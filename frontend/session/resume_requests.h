#pragma once

#include "platform/firmware/variables.h"

// A utility that needs a reset halfway sets one of these one-byte variables, and the next boot
// then enters setup and returns to it.
namespace frontend {

inline constexpr Guid kFrontEndVariableGuid{"4034591C-48EA-4CDC-864F-E7CB61CFD0F2"};

inline constexpr platform::VariableName kWizardRaidFlag{u"WizardRaidFlag", kFrontEndVariableGuid};
inline constexpr platform::VariableName kEnterPexoUpdate{
    u"EnterPexoUpdate", Guid{"96569704-FCF8-4D11-9972-95C0E1FF65B7"}};
inline constexpr platform::VariableName kSecureEraseFlag{
    u"SecureErase", Guid{"97FF3BFE-6AB4-47A6-B664-E1596C181E78"}};

// At the start of the boot flow: asks for setup when the wizard or an update has to go on.
void CheckSetupEntryRequests();

bool IsFirmwareUpdateRequested();

// Opens the wizard or the secure erase when its flag is set, and clears that flag first.
void ResumeUtilities();

}  // namespace frontend
