#include "driver/hook_table.h"

#include <algorithm>
#include <iterator>

#include "boot/access/setup_access.h"
#include "boot/hooks/boot_hooks.h"
#include "boot/hooks/boot_menu_popup.h"
#include "boot/hooks/csm_settings.h"
#include "boot/hooks/disk_names.h"
#include "boot/hooks/entry_init.h"
#include "boot/hooks/legacy_tables.h"
#include "boot/hooks/page_fixes.h"
#include "boot/hooks/post_hooks.h"
#include "boot/hooks/processor_family.h"
#include "boot/hooks/setup_hooks.h"
#include "boot/hooks/tpm_questions.h"
#include "boot/logo/graphics_mode.h"
#include "boot/logo/logo.h"
#include "boot/post/post_keys.h"
#include "boot/save/load_defaults.h"
#include "boot/secure_boot/key_state.h"
#include "boot/security/drive_prompt.h"
#include "boot/security/passwords.h"
#include "engine/hooks/hook_row.h"
#include "frontend/text_browser/date_time_handlers.h"
#include "textui/colours.h"
#include "textui/input/action_map.h"

namespace driver {
namespace {

using namespace engine;  // NOLINT(google-build-using-namespace): every row names a hook id.

// One row for each id, in ascending order; a row's functions run from first to last. A row without
// functions switches the caller's default off. engine/hooks/hook_ids.h says when each one runs.
constexpr HookRow kRows[] = {
    Row<HOOK_DRAW_POST_SCREEN, boot::DrawPostScreen, boot::HandlePendingResetRequest,
        boot::DrawLargeScreenHint, boot::SignalConsoleInReady>(),

    Row<HOOK_CHECK_BOOT_PASSWORD, boot::CheckBootPasswordIfRequired,
        boot::RegisterHddSecurityNotify>(),

    Row<HOOK_CHECK_SETUP_PASSWORD, boot::CheckSetupPassword, boot::DecorateDiskBootOptions,
        boot::PlatformSetupEntryHook, boot::UpdateSecureVarPresentAtSetupEntry>(),

    Row<HOOK_PROCEED_TO_BOOT>(),

    Row<HOOK_ENTRY_INIT, boot::EntryInit, boot::InstallPostControlProtocol>(),

    Row<HOOK_BOOT_FLOW_BEGIN>(),

    Row<HOOK_MAP_KEY, textui::MapKeyToAction>(),

    Row<HOOK_POLL_POST_KEYS, boot::PollPostKeys, boot::PlatformPostKeyHook>(),

    Row<HOOK_BEFORE_LEGACY_BOOT, boot::SelectModeFromEdid, boot::ClearLegacyTableCopyHook>(),

    Row<HOOK_AFTER_LEGACY_BOOT, boot::DeleteLastBootHook, boot::RetryLegacyGroupHook>(),

    Row<HOOK_BEFORE_EFI_BOOT, boot::SelectModeFromEdid, boot::CopyTablesToLegacyRegionHook,
        boot::PlatformBeforeBootHook, boot::StartAlternateOsLoaderHook>(),

    Row<HOOK_AFTER_EFI_BOOT, boot::PlatformAfterBootHook>(),

    Row<HOOK_AFTER_SAVE, boot::CountSetupUpdates>(),

    Row<HOOK_AFTER_LOAD_DEFAULTS, boot::UpdateSecureVarPresent, boot::UpdateTpmQuestionsHook>(),

    Row<HOOK_POST_WAIT_IDLE>(),

    Row<HOOK_RESERVED_10>(),

    Row<HOOK_RESERVED_11>(),

    Row<HOOK_RESERVED_12>(),

    Row<HOOK_RESERVED_13>(),

    Row<HOOK_ENCODE_PASSWORD, boot::EncodePassword>(),

    Row<HOOK_GET_COLOURS, textui::GetColourScheme>(),

    Row<HOOK_INVALID_KEY>(),

    Row<HOOK_VARIABLE_CACHE_RESET>(),

    Row<HOOK_DEFAULT_BOOT_ORDER>(),

    Row<HOOK_AFTER_DISCARD, boot::UpdateSecureVarPresent>(),

    Row<HOOK_QUESTION_VALUE_SET>(),

    Row<HOOK_BOOT_POPUP, boot::RunBootMenuPopup>(),

    Row<HOOK_BOOT_MENU_LAUNCH, boot::BootMenuLaunchHook>(),

    Row<HOOK_LOAD_DEFAULTS, boot::LoadSetupDefaults>(),

    Row<HOOK_BEFORE_SETUP_EXIT, boot::ClearCmosSetupFlag, boot::PreserveDriveSecurityHook>(),

    Row<HOOK_MAP_MOUSE, textui::MapMouseEventToAction>(),

    Row<HOOK_BEFORE_BOOT_ENTRY>(),

    Row<HOOK_POST_SCREEN_READY>(),

    Row<HOOK_SETUP_ENTER, boot::SetupEnterPageFixes, frontend::PatchDateTimeControlHandlers,
        boot::CopyProcessorFamilyVariableHook<boot::ProcessorFamily::Desktop>,
        boot::CopyProcessorFamilyVariableHook<boot::ProcessorFamily::WithGraphics>>(),

    Row<HOOK_LOGO_SHOWN, boot::SignalConsoleInReady>(),

    Row<HOOK_RESERVED_24>(),

    Row<HOOK_LEAVE_QUIET_BOOT>(),

    Row<HOOK_SETUP_READY, boot::PrepareCsmSettingsHook, boot::InstallSetupAccessProtocol>(),

    Row<HOOK_RESERVED_27>(),
};

// Each row follows the one before it by one, from the first id to the last, so none is missing:
// a missing row would quietly bring back a caller's default.
constexpr bool NotNext(const HookRow& a, const HookRow& b) { return b.id != a.id + 1; }
static_assert(std::adjacent_find(std::begin(kRows), std::end(kRows), NotNext) == std::end(kRows));
static_assert(std::begin(kRows)->id == HOOK_DRAW_POST_SCREEN.value &&
              std::prev(std::end(kRows))->id == HOOK_RESERVED_27.value);

}  // namespace

engine::HookTable BoardHookTable() { return kRows; }

}  // namespace driver
