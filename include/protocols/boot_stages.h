#pragma once

// The setup driver announces each stage by installing its GUID, without an interface, and removing
// it at once. Another driver follows them with protocol notifications.

#include "base/guid.h"

// The boot flow.
inline constexpr Guid kNoticesStage{"FEF8E123-4A35-404C-9495-DCCE763711EF"};
inline constexpr Guid kWaitBeginsStage{"1CBFC9B6-7F1E-4E9E-801F-FBCE4D92A76D"};
inline constexpr Guid kWaitEndsStage{"CAD40D6E-C871-4398-910D-2D74EE94711A"};
// Twice: before and after the setup password is checked.
inline constexpr Guid kSetupEntryStage{"71202EEE-5F53-40D9-AB3D-9E0C26D96657"};
inline constexpr Guid kSetupLeftStage{"03CCB061-CDA8-4C45-9609-ECDBCFD9E239"};
// Just before a loader is started, and after it has returned.
inline constexpr Guid kBeforeBootStage{"3677770F-EFB2-43B2-B8AE-B302E9604882"};
inline constexpr Guid kAfterBootStage{"8C12A959-70BC-4362-B437-B80514A1916E"};
inline constexpr Guid kFirstLaunchReturnedStage{"C48D651C-9D0E-4CE7-AD39-EDD1AB836B30"};
inline constexpr Guid kDefaultMediaFailedStage{"06449BC5-4494-4F8C-8773-1D2464C0E7EC"};

// Password prompts.
inline constexpr Guid kPromptBeginsStage{"073E7E01-2611-4E85-B896-A3B6767CBA00"};
inline constexpr Guid kUserAcceptedStage{"AB1404CA-4801-4208-98BF-30D521DAD4D3"};
inline constexpr Guid kAdministratorAcceptedStage{"541D5A75-95EE-43C7-9E5D-2394DC486249"};
inline constexpr Guid kAllAttemptsFailedStage{"D69240C0-DD40-4F2D-9863-4848DA6E615F"};
inline constexpr Guid kPromptEndsStage{"B9B038B0-E2B6-4AAB-9435-4165ECFED032"};
inline constexpr Guid kDrivePromptBeginsStage{"8E8D584A-6E32-44BF-B96E-1D2707C4EB5C"};
inline constexpr Guid kDrivePromptEndsStage{"E22AF903-FD6F-4D22-94CE-F849C614C345"};

// What happens to setup's answers.
inline constexpr Guid kAfterDiscardStage{"AD138458-C1BF-4D2A-A806-6DFDA004024F"};
inline constexpr Guid kDefaultsLoadedStage{"855FBEB3-0535-4A69-9B6C-2A90E5739707"};
inline constexpr Guid kBeforeSaveStage{"F7AE935C-E0CF-42C6-A634-E92D73AEB107"};
inline constexpr Guid kBootOrderChangedStage{"1B6BC809-C986-4937-934F-1EA58622FE50"};
inline constexpr Guid kAfterSaveStage{"D84BEFF0-159A-4B60-9AB9-AC5C474BD3B1"};
