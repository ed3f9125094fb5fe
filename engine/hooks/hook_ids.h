#pragma once

#include <cstdint>
#include <span>

#include "protocols/colour_scheme.h"
#include "protocols/engine_action.h"
#include "protocols/key_code.h"

struct PromptDescriptor;

// The points at which a board adds to or replaces the driver's behaviour. The functions behind
// them are listed in driver/hook_table.cpp.
namespace engine {

class VariableCache;

// Names a row of the hook table, and fixes the signature of its functions.
template <typename Signature>
struct HookId {
  uint32_t value;
};

using PlainHook = HookId<void()>;

// Draws the prompt text and the logo.
inline constexpr PlainHook HOOK_DRAW_POST_SCREEN{0xFFFF0001};
// Returns whether a prompt was shown.
inline constexpr HookId<bool()> HOOK_CHECK_BOOT_PASSWORD{0xFFFF0002};
inline constexpr PlainHook HOOK_CHECK_SETUP_PASSWORD{0xFFFF0003};
// Before the boot loop and before a launch from the boot menu.
inline constexpr PlainHook HOOK_PROCEED_TO_BOOT{0xFFFF0004};
// In the driver's entry, before its protocols are installed.
inline constexpr PlainHook HOOK_ENTRY_INIT{0xFFFF0005};
inline constexpr PlainHook HOOK_BOOT_FLOW_BEGIN{0xFFFF0006};
inline constexpr HookId<EngineAction(KeyRecord&)> HOOK_MAP_KEY{0xFFFF0007};
inline constexpr PlainHook HOOK_POLL_POST_KEYS{0xFFFF0008};
inline constexpr PlainHook HOOK_BEFORE_LEGACY_BOOT{0xFFFF0009};
inline constexpr PlainHook HOOK_AFTER_LEGACY_BOOT{0xFFFF000A};
// Around StartImage of a boot option.
inline constexpr PlainHook HOOK_BEFORE_EFI_BOOT{0xFFFF000B};
inline constexpr PlainHook HOOK_AFTER_EFI_BOOT{0xFFFF000C};
inline constexpr PlainHook HOOK_AFTER_SAVE{0xFFFF000D};
inline constexpr PlainHook HOOK_AFTER_LOAD_DEFAULTS{0xFFFF000E};
// Each pass of the POST time-out wait.
inline constexpr PlainHook HOOK_POST_WAIT_IDLE{0xFFFF000F};
inline constexpr HookId<uint64_t(uint64_t)> HOOK_RESERVED_10{0xFFFF0010};
inline constexpr HookId<uint64_t(uint64_t)> HOOK_RESERVED_11{0xFFFF0011};
inline constexpr HookId<uint64_t(uint64_t)> HOOK_RESERVED_12{0xFFFF0012};
inline constexpr HookId<uint64_t(uint64_t)> HOOK_RESERVED_13{0xFFFF0013};
// Encodes a password in place. The buffer has the password's maximum length and is padded with 0.
inline constexpr HookId<void(std::span<char16_t>)> HOOK_ENCODE_PASSWORD{0xFFFF0014};
inline constexpr HookId<void(ColourScheme&)> HOOK_GET_COLOURS{0xFFFF0015};
// An edit field refused a key.
inline constexpr PlainHook HOOK_INVALID_KEY{0xFFFF0016};
// After the user defaults were copied into the working cache.
inline constexpr PlainHook HOOK_VARIABLE_CACHE_RESET{0xFFFF0017};
// After the default boot, driver and legacy orders were read.
inline constexpr PlainHook HOOK_DEFAULT_BOOT_ORDER{0xFFFF0018};
inline constexpr PlainHook HOOK_AFTER_DISCARD{0xFFFF0019};
// An answer was stored in the working cache.
inline constexpr PlainHook HOOK_QUESTION_VALUE_SET{0xFFFF001A};
inline constexpr PlainHook HOOK_BOOT_POPUP{0xFFFF001B};
// Boots the entry chosen in the boot menu.
inline constexpr PlainHook HOOK_BOOT_MENU_LAUNCH{0xFFFF001C};
// Loads the given defaults, after asking with the prompt unless it is null.
inline constexpr HookId<void(const VariableCache&, const PromptDescriptor*)> HOOK_LOAD_DEFAULTS{
    0xFFFF001D};
inline constexpr PlainHook HOOK_BEFORE_SETUP_EXIT{0xFFFF001E};
inline constexpr HookId<EngineAction(const PointerEvent&)> HOOK_MAP_MOUSE{0xFFFF001F};
inline constexpr PlainHook HOOK_BEFORE_BOOT_ENTRY{0xFFFF0020};
inline constexpr PlainHook HOOK_POST_SCREEN_READY{0xFFFF0021};
// The graphical setup starts; the forms are loaded.
inline constexpr PlainHook HOOK_SETUP_ENTER{0xFFFF0022};
// After the text POST screen with its small logo was drawn.
inline constexpr PlainHook HOOK_LOGO_SHOWN{0xFFFF0023};
inline constexpr HookId<void(uint64_t, uint64_t)> HOOK_RESERVED_24{0xFFFF0024};
// Tab left the quiet-boot logo.
inline constexpr PlainHook HOOK_LEAVE_QUIET_BOOT{0xFFFF0025};
// Right after HOOK_SETUP_ENTER.
inline constexpr PlainHook HOOK_SETUP_READY{0xFFFF0026};
inline constexpr PlainHook HOOK_RESERVED_27{0xFFFF0027};

}  // namespace engine
