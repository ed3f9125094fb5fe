#pragma once

#include <optional>

#include "base/owners.h"
#include "platform/firmware/variables.h"

struct CONSOLE_CONTROL_PROTOCOL;

namespace boot {

// What other drivers, keys and setup can ask of the boot-time flow.
enum class BootFlowCode : uint32_t {
  Normal = 0,
  Error = 1,  // Opens its page and forbids booting.
  FirstBoot = 2,
  FirmwareUi = 4,  // The operating system asked for setup.
  Retry = 5,
  BootMenu = 6,
  HandBack = 7,  // The platform boots the first option itself.
  MaintenancePage = 9,
  HotKeyOption = 0xA,
  BootImage = 0xB,
  PlatformDefined = 0x1005,
  ResumeSetup = 0xA001,  // A wizard or an update goes on after its reset.
  OpenSetup = 0xA002,
};

inline constexpr platform::VariableName kBootFlowVariable{
    u"BootFlow", Guid{"EF152FB4-7B2F-427D-BDB4-7E0A05826E64"}};

// The code in the BootFlow variable; Normal when it cannot be read.
BootFlowCode ReadBootFlowCode();

struct ScreenResolution {
  uint32_t width = 0;
  uint32_t height = 0;

  friend bool operator==(const ScreenResolution&, const ScreenResolution&) = default;
};

// Where the boot-time flow stands. What the engine reads too is kept there: the access level, and
// in engine::State() the POST state, `setup_requested`, `setup_running` and `reset_required`.
struct BootFlowState {
  // How many calls of RunBootFlow are under way.
  size_t nesting = 0;
  // The code that a key or a request left pending. It is not the BootFlow variable.
  BootFlowCode action_code = BootFlowCode::Normal;
  // The flow's code forbids booting; setup's boot-now actions do nothing either.
  bool stay_in_setup = false;
  // Off while setup runs, so that other drivers' POST text cannot spoil the screen.
  bool post_text_enabled = true;
  // The page that setup opens first; 0 for its usual one.
  uint16_t first_page_index = 0;
  // The boot entry chosen in the boot menu.
  uint16_t boot_menu_selection = 0;
  // The option of the last Key#### hot key pressed.
  std::optional<uint16_t> hot_key_option;
  // Whether the last launch got as far as its loader or the legacy BIOS, rather than finding
  // nothing to start.
  bool loader_started = false;
  // Set when the boot menu's selection had nothing to start, so that the menu can say so.
  bool selection_not_started = false;

  // Reads the POST keys until the flow, setup or another driver closes it.
  Event post_key_timer;
  // Set when the POST screen is initialised.
  CONSOLE_CONTROL_PROTOCOL* console_control = nullptr;
  // The mode in which the logo was drawn, and in which loaders are started.
  std::optional<ScreenResolution> logo_resolution;
};

BootFlowState& FlowState();

}  // namespace boot
