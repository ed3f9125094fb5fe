#pragma once

#include <optional>

#include "frontend/system/running_firmware.h"
#include "frontend/tree/layout.h"
#include "gui/widgets/item_value.h"
#include "utilities/volumes/folder_browser.h"

namespace utilities {

// What the update utility's page shows.
struct FlashView {
  FolderBrowser browser;
  // The image that passed the check, and its proper file name once it is being written.
  std::optional<frontend::FirmwareInfo> image;
  std::u16string image_name;
  // Only while the flash is written.
  std::optional<gui::Share> progress;
  bool online = false;
};

struct FlashActions {
  void (*choose_drive)(uint64_t index);
  void (*choose_file)(uint64_t index);
  void (*leave)();
  // Once a second.
  void (*follow_volumes)();
};

// The view has to outlive the page.
frontend::Layout BuildPexoFlashPage(const FlashView& view, const FlashActions& actions);

}  // namespace utilities
