#pragma once

#include "frontend/tree/layout.h"
#include "utilities/volumes/folder_browser.h"

namespace utilities {

struct ProfileActions {
  // Gets a position among the USB volumes.
  void (*choose_drive)(uint64_t index);
  void (*choose_file)(uint64_t index);
  void (*save_profile)();
  void (*save_text)();
  void (*leave)();
  // Once a second.
  void (*follow_volumes)();
};

// The browser has to outlive the page.
frontend::Layout BuildOcProfilePage(const FolderBrowser& browser, const ProfileActions& actions);

}  // namespace utilities
