#pragma once

#include <functional>
#include <string>
#include <vector>

#include "frontend/parts.h"
#include "frontend/system/running_firmware.h"
#include "utilities/volumes/folder_browser.h"

// The pieces of a page on which the user picks a file: two cards of information, the path, the
// drives beside the folder, and a strip of help. Each piece comes with its place.
namespace utilities {

enum class BrowserNode : uint8_t { Drives, Files };

namespace browser_layout {
inline constexpr int kFullWidth = 1024 - 2 * frontend::theme::kMargin;
inline constexpr int kDriveCardWidth = 280;
inline constexpr int kListCardHeight = 388;
}  // namespace browser_layout

// The root. Tab goes round its cards.
frontend::Layout BrowserScreen(StringId title, const std::function<void()>& leave);

frontend::Layout RunningFirmwareCard();
// Beside it, with a text that may change.
frontend::Layout InformationCard(ImageId icon, StringId heading,
                                 std::function<std::u16string()> text);
// Model, version and date, a line each.
std::u16string FirmwareText(const frontend::FirmwareInfo& firmware);

// A path too long for the line loses its start: the folder that the user is in stays in view.
frontend::Layout PathLine(std::function<std::u16string()> path);

// Its handler runs once a second, as long as the page is there.
frontend::Layout DriveCard(std::function<void()> every_second);
// For the DriveCard, from `top` to its bottom.
// The labels are asked again at each refresh, as the sticks come and go.
frontend::Layout DriveList(int top, std::function<std::vector<std::u16string>()> labels,
                           std::function<void(uint64_t)> choose,
                           const std::function<void()>& leave);
// The browser has to outlive the page.
frontend::Layout FolderCard(const FolderBrowser& browser, std::function<void(uint64_t)> choose,
                            const std::function<void()>& leave);

// Across the bottom.
frontend::Layout Strip(ImageId icon, StringId heading);
frontend::Layout HelpStrip(StringId keys);

// Shows the page with the focus on the first entry of a new listing; on the drives if it has none.
void ShowFolderListing(frontend::LayoutNode& page, const FolderBrowser& browser);

}  // namespace utilities
