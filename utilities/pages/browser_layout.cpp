#include "utilities/pages/browser_layout.h"

#include "engine/hii/strings.h"
#include "frontend/tree/realisation.h"
#include "frontend/tree/shown_page.h"
#include "generated/image_ids.h"
#include "generated/string_ids.h"
#include "gui/core/timer_manager.h"
#include "gui/widgets/option_list.h"
#include "gui/widgets/page_container.h"
#include "platform/text/format.h"

namespace utilities {
namespace {

using namespace browser_layout;
using namespace frontend;
using namespace frontend::theme;
using engine::GetEngineString;

constexpr int kInfoTop = kTopBarHeight + kPadding;
constexpr int kInfoHeight = 128;
constexpr int kPathTop = kInfoTop + kInfoHeight + kGap;
constexpr int kListCardTop = kPathTop + 32;
constexpr int kStripTop = kListCardTop + kListCardHeight + 12;
constexpr int kStripHeight = 72;
constexpr int kRightLeft = kMargin + kDriveCardWidth + kPadding;
constexpr int kRightWidth = kFullWidth - kDriveCardWidth - kPadding;

Layout ListCard(ImageId icon, StringId heading, int width) {
  return TitledCard(icon, heading, width, kListCardHeight);
}

Layout TextCard(ImageId icon, StringId heading, int width, std::function<std::u16string()> text) {
  return TitledCard(icon, heading, width, kInfoHeight)
      .Add(Paragraph()
               .At(kPadding, kCardContentTop)
               .Size(width - 2 * kPadding, kInfoHeight - kCardContentTop - kGap)
               .Text(std::move(text)));
}

Layout List(BrowserNode id, int top, int card_width, const std::function<void()>& leave) {
  return OptionList(id)
      .At(kPadding, top)
      .Size(card_width - 2 * kPadding, kListCardHeight - top - kPadding)
      .OnCancel(leave);
}

size_t FirstEntry() { return 0; }

}  // namespace

Layout BrowserScreen(StringId title, const std::function<void()>& leave) {
  return Screen()
      .Set({PropertyId::NavigationMode, gui::NavigationMode::Row})
      .OnCancel(leave)
      .Add(TopBar(title));
}

std::u16string FirmwareText(const FirmwareInfo& firmware) {
  return platform::WideSPrint(u"%s%a\n%s%a\n%s%a", GetEngineString(StringId::ModelLabel),
                              firmware.model, GetEngineString(StringId::VersionLabel),
                              firmware.version, GetEngineString(StringId::DateLabel),
                              firmware.date);
}

Layout RunningFirmwareCard() {
  // Asked once: while a capsule is examined, the flash protocol describes the capsule.
  const auto text = [running = RunningFirmware()] { return FirmwareText(running); };
  return TextCard(ImageId::ProcessorIcon, StringId::FlashHeading, kDriveCardWidth, text)
      .At(kMargin, kInfoTop);
}

Layout InformationCard(ImageId icon, StringId heading, std::function<std::u16string()> text) {
  return TextCard(icon, heading, kRightWidth, std::move(text)).At(kRightLeft, kInfoTop);
}

Layout PathLine(std::function<std::u16string()> path) {
  constexpr int kWidth = kFullWidth - 2 * kPadding;
  return Body()
      .At(kMargin + kPadding, kPathTop)
      .Width(kWidth)
      .TextColour(kSecondaryText)
      .Text([path = std::move(path)] {
        const std::u16string label = GetEngineString(StringId::FilePathLabel);
        return label + KeepEnd(path(), kWidth - TextWidth(label));
      });
}

Layout DriveCard(std::function<void()> every_second) {
  return ListCard(ImageId::DriveIcon, StringId::DriveColumn, kDriveCardWidth)
      .At(kMargin, kListCardTop)
      .Set({gui::PropertyId::TickPeriod, static_cast<int>(gui::CTimerManager::kTicksPerSecond)})
      .OnTick(std::move(every_second));
}

Layout DriveList(int top, std::function<std::vector<std::u16string>()> labels,
                 std::function<void(uint64_t)> choose, const std::function<void()>& leave) {
  return List(BrowserNode::Drives, top, kDriveCardWidth, leave)
      .Choices(std::move(labels), FirstEntry)
      .OnNumber(std::move(choose));
}

Layout FolderCard(const FolderBrowser& browser, std::function<void(uint64_t)> choose,
                  const std::function<void()>& leave) {
  const auto lines = [&browser] {
    std::vector<std::u16string> texts;
    for (const DirectoryEntry& entry : browser.listing()) texts.push_back(ListingLine(entry));
    return texts;
  };
  return ListCard(ImageId::FolderIcon, StringId::FolderColumn, kRightWidth)
      .At(kRightLeft, kListCardTop)
      .Add(List(BrowserNode::Files, kCardContentTop, kRightWidth, leave)
               .Choices(lines, FirstEntry)
               .OnNumber(std::move(choose))
               .ShownIf([&browser] { return !browser.list().volumes.empty(); }));
}

Layout Strip(ImageId icon, StringId heading) {
  return TitledCard(icon, heading, kFullWidth, kStripHeight).At(kMargin, kStripTop);
}

Layout HelpStrip(StringId keys) {
  return Strip(ImageId::KeyboardIcon, StringId::HelpHeading)
      .Add(Small().At(kPadding, 42).Width(kFullWidth - 2 * kPadding).Text(keys));
}

void ShowFolderListing(LayoutNode& page, const FolderBrowser& browser) {
  LayoutNode* files = page.FindNodeById(BrowserNode::Files);
  SetMainPageFocus(browser.listing().empty() ? page.FindNodeById(BrowserNode::Drives) : files);
  RefreshPageValues(page);
  ShowPage(page, MainPageFocus());
  auto* list = files != nullptr ? files->WidgetAs<gui::COptionList>() : nullptr;
  if (list != nullptr) list->Highlight(0);
}

}  // namespace utilities
