#include "frontend/boot_pages/front_page.h"

#include "boot/launch/launch.h"
#include "boot/options/boot_entries.h"
#include "engine/hii/strings.h"
#include "frontend/boot_pages/boot_pages.h"
#include "frontend/boot_pages/front_page_order.h"
#include "frontend/dialogs/confirm_dialog.h"
#include "frontend/parts.h"
#include "frontend/session/display.h"
#include "frontend/session/launcher.h"
#include "frontend/session/setup_session.h"
#include "frontend/session/setup_start.h"
#include "frontend/tree/realisation.h"
#include "frontend/tree/shown_page.h"
#include "generated/image_ids.h"
#include "generated/string_ids.h"
#include "gui/widgets/page_container.h"
#include "gui/widgets/titled_button.h"

namespace frontend {
namespace {

using namespace theme;
using Node = FrontPageNode;

constexpr Guid kShellFile{"C57AD6B7-0515-40A8-9D21-551652854E37"};

constexpr int kTileSize = 176;
constexpr int kTileSpacing = 12;
constexpr int kTileCount = 5;
constexpr int kTilesWidth = kTileCount * kTileSize + (kTileCount - 1) * kTileSpacing;
constexpr int kTitleTop = 240;
constexpr int kTilesTop = kTitleTop + 112;

struct Tile {
  FrontPageButton button;
  ImageId icon;
  StringId name;
  void (*action)();
};

constexpr Tile kTiles[] = {
    {FrontPageButton::Setup, ImageId::SetupTileIcon, StringId::FrontPageSetup, FrontPageSetup},
    {FrontPageButton::Exit, ImageId::ExitTileIcon, StringId::FrontPageExit, FrontPageExit},
    {FrontPageButton::Shell, ImageId::ShellTileIcon, StringId::FrontPageShell, FrontPageShell},
    {FrontPageButton::BootOrder, ImageId::BootOrderTileIcon, StringId::BootOrderHeading,
     FrontPageBootOrder},
    {FrontPageButton::BootNow, ImageId::BootNowTileIcon, StringId::FrontPageBootNow,
     FrontPageBootNow},
};

struct FrontPageState {
  Ref<LayoutNode> page;
};

void ShowFrontPageWithFocus(uint16_t button);

gui::ItemOrder ShownOrder();

// Keys that no widget takes come to the page: + and - move the focused tile.
bool OnTileKey(LayoutNode& page, const gui::ItemEvent& event) {
  for (const Tile& tile : kTiles) {
    const auto number = static_cast<uint16_t>(tile.button);
    if (FocusedNode() != page.FindNodeById(NodeId(Node::Tile)[number])) continue;
    const auto moved = MovedByKey(ShownOrder(), number, event);
    if (!moved) return false;
    SetFrontPageOrder(*moved);
    ShowFrontPageWithFocus(number);
    return true;
  }
  return false;
}

const Tile& TileOf(FrontPageButton button) {
  for (const Tile& tile : kTiles) {
    if (tile.button == button) return tile;
  }
  return kTiles[0];
}

Layout TileButton(const Tile& tile) {
  const auto number = static_cast<uint16_t>(tile.button);
  return Button(NodeId(Node::Tile)[number])
      .Style(kControlBox)
      .Style(kControlText)
      .Style(kPushButtonColours)
      .Set({PropertyId::Font, kBoldFontFile})
      .Set({PropertyId::CornerRadius, kCardRadius})
      // The icon keeps its accent on a focused tile.
      .Set({PropertyId::FillColourFocused, kFocusFill})
      .Set({PropertyId::FillColourHoverFocused, kFocusFill})
      .Set({PropertyId::TextColourFocused, kText})
      .Set({PropertyId::TextColourHoverFocused, kText})
      .Size(kTileSize, kTileSize)
      .Icon(tile.icon)
      .Set({PropertyId::IconSize, 48})
      .Set({PropertyId::IconPlacement, gui::IconPlacement::Above})
      .Set({PropertyId::StartY, 38})
      .Set({PropertyId::SpacingY, 18})
      .Set({PropertyId::TitleHorizontalAlignment, gui::Alignment::Centre})
      .Set({PropertyId::OrderId, number})
      .Text(tile.name)
      .OnActivate(tile.action);
}

gui::ItemOrder ShownOrder() {
  gui::ItemOrder order;
  for (const FrontPageButton button : FrontPageOrder())
    order.push_back(static_cast<uint16_t>(button));
  return order;
}

void OnOrderChanged(const gui::ItemValue& value) {
  if (const gui::ItemOrder* order = value.AsOrder()) SetFrontPageOrder(*order);
}

Ref<LayoutNode> BuildFrontPage() {
  Layout tiles = Layout(LayoutType::ReorderList, Node::Tiles)
                     .At((1024 - kTilesWidth) / 2 - kGap, kTilesTop)
                     .Size(kTilesWidth + 2 * kGap, kTileSize + 2 * kGap)
                     .Set({PropertyId::Orientation, 1})
                     .Set({PropertyId::ListStart, kGap})
                     .Set({PropertyId::ListSpacing, kTileSpacing})
                     .Value(gui::ValueKind::Choice, ShownOrder)
                     .OnCommit(OnOrderChanged);
  // The tiles come in the stored order, so that the keys walk them as they are shown.
  for (const FrontPageButton button : FrontPageOrder()) tiles.Add(TileButton(TileOf(button)));
  return Screen(Node::Page)
      .HidingKeyboard()
      // Tab goes round the parts of the page.
      .Set({PropertyId::NavigationMode, gui::NavigationMode::Row})
      .OnEvent(OnTileKey)
      .Holding({
          TopBar(StringId::FrontPageTitle),
          Title()
              .At(kMargin, kTitleTop)
              .Width(1024 - 2 * kMargin)
              .Set(kAlignCentre)
              .Text(StringId::FrontPageTitle),
          Body()
              .At(kMargin, kTitleTop + 46)
              .Width(1024 - 2 * kMargin)
              .Set(kAlignCentre)
              .TextColour(kSecondaryText)
              .Text(StringId::FrontPageNotice),
          tiles,
          BottomBar(),
      });
}

LayoutNode& FrontPageRoot() {
  Ref<LayoutNode>& page = InSession<FrontPageState>().page;
  if (!page) page = BuildFrontPage();
  return *page;
}

// The tiles are made again in their new order.
void ShowFrontPageWithFocus(uint16_t button) {
  Ref<LayoutNode>& page = InSession<FrontPageState>().page;
  page = BuildFrontPage();
  SetMainPage(page.get());
  ShowPage(*page, page->FindNodeById(NodeId(Node::Tile)[button]));
}

}  // namespace

void ShowFrontPage() {
  LayoutNode& page = FrontPageRoot();
  // A discard may have put another language back.
  RefreshPageValues(page);
  SetMainPage(&page);
  ShowPage(page);
}

void FrontPageSetup() { StartSetupFrontEnd(); }

void FrontPageExit() { QuitSetup(); }

// The shell of the firmware volume, or else one on a disk. Either way setup comes back as it was.
void FrontPageShell() {
  bool launched = false;
  {
    const ScopedLaunch launch;
    launched = !IsError(boot::LaunchFirmwareFile(kShellFile)) ||
               !IsError(boot::LaunchFileOnAnyVolume(u"shell.efi"));
  }
  if (launched) return ShowMainPage();
  SetMainPageFocus(FocusedNode());
  ShowConfirmDialog({StringId::Warning, StringId::ShellNotLaunched});
}

void FrontPageBootOrder() { ShowBootOrderPage(); }

void FrontPageBootNow() { ShowBootNowPage(); }

}  // namespace frontend
