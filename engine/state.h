#pragma once

#include "protocols/post_manager.h"
#include "uefi/types.h"

namespace engine {

// What the engine, the boot flow and the presentations all read. A value that only one of them
// needs does not belong here.
struct EngineState {
  EFI_HANDLE image_handle = nullptr;
  // Carries the post manager, the form browser and the logo protocol.
  EFI_HANDLE engine_handle = nullptr;
  // The driver's own strings; null when they could not be registered.
  EFI_HII_HANDLE hii_handle = nullptr;

  PostState post_state = PostState::NotStarted;
  // Setup is to be entered before the boot goes on.
  bool setup_requested = false;
  // Setup is on the screen, so SendForm is refused.
  bool setup_running = false;

  // Another driver's configuration access is running. Changes of form packages wait meanwhile,
  // and BrowserCallback works. Raise it with ScopedValue.
  bool in_config_callback = false;
  // Set by a presentation that reloaded the page at a callback's request: the value that the
  // callback hands back is then not stored.
  bool values_reloaded = false;

  // An answer was changed. Set by SetQuestionValue and RestoreUserDefaults; the front end clears
  // it.
  bool value_changed = false;
  // The machine must be reset when setup ends.
  bool reset_required = false;
  // This run of setup has saved once, so a discard no longer takes back `reset_required`.
  bool values_saved = false;
  // Defaults are being copied into the working cache. BrowserCallback works meanwhile.
  bool loading_defaults = false;
};

EngineState& State();

}  // namespace engine
