/*
 * Works the front page, the boot order page and the boot now page of a simulated machine by keys
 * and clicks, then checks what is shown, focused, stored and launched. The tests enter setup and
 * then leave its frame without saving, which brings up the front page. The tiles carry the numbers
 * 5 to 9; their order on the screen is judged by where they lie, the stored one by reading the
 * variable back. Variables and display modes that a test depends on are set before setup is
 * entered.
 */
#include "frontend/boot_pages/front_page.h"

#include <algorithm>

#include "base/byte_writer.h"
#include "boot/options/option_list.h"
#include "frontend/actions/exit_actions.h"
#include "frontend/pages/advanced_frame.h"
#include "frontend/tree/shown_page.h"
#include "gui/core/application.h"
#include "gui/input/focus_chain.h"
#include "gui/scene/layer.h"
#include "platform/text/format.h"
#include "tests/frontend/board_pages_fixture.h"
#include "tests/host_firmware/device_paths.h"

namespace {

using frontend::FrontPageNode;
using frontend::LayoutNode;
using frontend::NodeId;
using host::kEnter;

constexpr platform::VariableName kFpLayoutOrder{u"FPLayoutOrder",
                                                Guid{"4DB88A62-6721-47A0-9082-280B00323594"}};

class FrontPage : public BoardPagesTest {
 protected:
  // As a driver's request to leave its form without saving does, at the top of the frame.
  bool DiscardToFrontPage() {
    frontend::ExitActionDiscardToFrontPage();
    machine.Press(kEnter);
    return frontend::ShownPage() != nullptr && frontend::ShownPage()->id == FrontPageNode::Page;
  }

  static NodeId Tile(uint16_t button) { return NodeId(FrontPageNode::Tile)[button]; }

  // The tiles' numbers from left to right.
  static std::vector<uint16_t> TileOrder() {
    std::vector<std::pair<int, uint16_t>> placed;
    // A tile that is missing or has no layer is left out, so the result can be shorter than five.
    for (uint16_t button = 5; button <= 9; ++button) {
      const LayoutNode* tile = frontend::ShownPage()->FindNodeById(Tile(button));
      if (tile != nullptr && tile->layer() != nullptr)
        placed.emplace_back(tile->layer()->GetAbsoluteX(), button);
    }
    // Pairs compare by their first member, so the x position decides: tile 5 at 300 and tile 7 at
    // 100 come out as 7, 5.
    std::sort(placed.begin(), placed.end());
    std::vector<uint16_t> order;
    for (const auto& [x, button] : placed) order.push_back(button);
    return order;
  }

  void StoreOrder(std::vector<uint16_t> order) {
    machine.variables().Set(kFpLayoutOrder, platform::kStoredRuntimeVariable,
                            Copy(ElementBytes(order)));
  }

  std::vector<uint16_t> StoredOrder() { return boot::ReadOrder(kFpLayoutOrder); }
};

TEST_F(FrontPage, TakesTheStoredOrderAndNeverShowsATileTwice) {
  StoreOrder({7, 5, 6, 8, 9});
  ASSERT_TRUE(EnterSetup() && DiscardToFrontPage());
  SavePicture("front_page");
  EXPECT_EQ(TileOrder(), (std::vector<uint16_t>{7, 5, 6, 8, 9}));
  EXPECT_TRUE(Shows("Shell") && Shows("Boot Order") && Shows("Boot Now"));

  // The first order is too short and repeats itself; the second has 1 and 300, which no tile
  // carries, and a second 9. Either way five different tiles have to come out, with the first
  // stored number leading.
  for (const std::vector<uint16_t>& stored :
       {std::vector<uint16_t>{6, 6, 6}, std::vector<uint16_t>{9, 1, 300, 5, 9, 8, 7, 6}}) {
    StoreOrder(stored);
    ASSERT_TRUE(EnterSetup() && DiscardToFrontPage());
    const std::vector<uint16_t> order = TileOrder();
    EXPECT_EQ(order.size(), 5U);
    EXPECT_EQ(order.front(), stored.front());
    EXPECT_TRUE(std::is_permutation(order.begin(), order.end(),
                                    std::vector<uint16_t>{5, 6, 7, 8, 9}.begin()));
  }
}

TEST_F(FrontPage, TheTilesAndTheBootListsFitALowScreen) {
  machine.display().SetModes({{1024, 600}});
  ASSERT_TRUE(EnterSetup() && DiscardToFrontPage());
  SavePicture("front_page_600");
  int right = 0;
  // TileOrder goes from left to right, so each tile has to start beyond the right edge of the one
  // before, and the first one beyond column 0.
  for (const uint16_t button : TileOrder()) {
    const platform::Rect bounds = BoundsOf(Tile(button));
    EXPECT_GT(bounds.left, right);
    EXPECT_LE(bounds.right, 1024);
    EXPECT_LE(bounds.bottom, 600);
    right = bounds.right;
  }
  Click(Tile(8));
  SavePicture("boot_order_page_600");
  EXPECT_LE(BoundsOf(FrontPageNode::BootOrderList).bottom, 600 - 34);
}

TEST_F(FrontPage, AMovedTileIsStoredByTheNextSaveOfSetup) {
  ASSERT_TRUE(EnterSetup() && DiscardToFrontPage());
  ASSERT_TRUE(IsFocused(Tile(5)));
  // The focus stays with a moved tile.
  machine.Press({u'-', SCAN_RIGHT, u'-', u'+'});
  // From 5 6 7 8 9, minus moves tile 5 to the right and gives 6 5 7 8 9; Right takes the focus to
  // 7, minus gives 6 5 8 7 9, and plus takes that last move back.
  EXPECT_TRUE(IsFocused(Tile(7)));
  EXPECT_EQ(TileOrder(), (std::vector<uint16_t>{6, 5, 7, 8, 9}));
  // The Setup tile leads back to the frame, whose save writes the order.
  machine.Press({SCAN_LEFT, kEnter});
  EXPECT_EQ(frontend::ShownPage(), frontend::AdvancedFrame());
  // The move is only pending so far: until the save, the variable still reads as an empty order.
  EXPECT_TRUE(StoredOrder().empty());
  ASSERT_TRUE(SaveAndReset());
  EXPECT_EQ(StoredOrder(), (std::vector<uint16_t>{6, 5, 7, 8, 9}));

  // Leaving without a save and coming back keeps all five.
  ASSERT_TRUE(EnterSetup() && DiscardToFrontPage());
  Click(Tile(5));
  ASSERT_TRUE(DiscardToFrontPage());
  EXPECT_EQ(TileOrder().size(), 5U);
}

TEST_F(FrontPage, TheShellTileSaysSoWhenThereIsNoShell) {
  ASSERT_TRUE(EnterSetup() && DiscardToFrontPage());
  Click(Tile(7));
  EXPECT_TRUE(Shows("shell"));
  machine.Press(kEnter);
  EXPECT_EQ(frontend::ShownPage()->id, FrontPageNode::Page);
  EXPECT_TRUE(IsFocused(Tile(7)));
}

TEST_F(FrontPage, TheExitTileGoesOnBooting) {
  ASSERT_TRUE(EnterSetup() && DiscardToFrontPage());
  launches.clear();
  Click(Tile(6));
  machine.RunFor(2000);
  EXPECT_FALSE(launches.empty());
}

TEST_F(FrontPage, EscAtTheTopOfTheFrameDiscardsByKeysAndLeadsToTheFrontPageNotOutOfSetup) {
  ASSERT_TRUE(EnterSetup() && GoToTab("Boot") && Choose("Fast Boot", "Disabled") &&
              Activate("Boot Configuration"));
  // The frame stands one page deep here: the first Esc leaves Boot Configuration, and the second,
  // at the top, asks the question.
  machine.Press({SCAN_ESC, SCAN_ESC});
  EXPECT_TRUE(Shows("Quit without saving?"));
  machine.Press(kEnter);
  ASSERT_FALSE(gui::GetGuiApplication().GetExitFlag());
  ASSERT_EQ(frontend::ShownPage()->id, FrontPageNode::Page);
  EXPECT_TRUE(IsFocused(Tile(5)));

  // The Setup tile opens the frame again, without the change.
  machine.Press(kEnter);
  ASSERT_TRUE(GoToTab("Boot"));
  EXPECT_EQ(ValueOf("Fast Boot"), "Enabled");
  machine.Press({SCAN_ESC, kEnter});
  // The focus starts on tile 5, so three steps to the right pass 6 and 7 and reach 8, the boot
  // order tile.
  machine.Press({SCAN_RIGHT, SCAN_RIGHT, SCAN_RIGHT, kEnter});
  EXPECT_EQ(frontend::ShownPage()->id, FrontPageNode::BootOrderPage);
}

TEST_F(FrontPage, TheBootOrderPageSavesTheOrderThatItShows) {
  ASSERT_TRUE(EnterSetup());
  const std::vector<uint16_t> before = boot::ReadOrder(boot::kBootOrderVariable);
  ASSERT_GE(before.size(), 2U);
  ASSERT_TRUE(DiscardToFrontPage());
  Click(Tile(8));
  SavePicture("boot_order_page");
  const LayoutNode& list = Node(FrontPageNode::BootOrderList);
  ASSERT_EQ(list.children().size(), before.size());
  // Entries are found by the number of their boot option, not by their place in the list, so
  // before[0] names the top one. Plus cannot move it any higher; minus then takes it down by one.
  gui::GuiSetFocus(Node(NodeId(FrontPageNode::BootOrderEntry)[before[0]]).layer());
  machine.Press({u'+', u'-'});
  Click(FrontPageNode::BootOrderSave);
  EXPECT_TRUE(Shows("Save configuration and exit?"));
  ASSERT_TRUE(ClickText("Cancel"));
  EXPECT_EQ(frontend::ShownPage()->id, FrontPageNode::BootOrderPage);
  // Cancel leaves the variable alone but keeps the move on the page, so the Ok further down saves
  // it without a second move.
  EXPECT_EQ(boot::ReadOrder(boot::kBootOrderVariable), before);

  // Esc asks the same question.
  machine.Press(SCAN_ESC);
  EXPECT_TRUE(Shows("Save configuration and exit?"));
  ASSERT_TRUE(ClickText("Ok"));
  EXPECT_EQ(frontend::ShownPage()->id, FrontPageNode::Page);
  std::vector<uint16_t> expected = before;
  std::swap(expected[0], expected[1]);
  EXPECT_EQ(boot::ReadOrder(boot::kBootOrderVariable), expected);
}

// A long list: the moved entry stays in view and keeps the focus, step after step.
TEST_F(FrontPage, AnEntryMovedByKeysInALongBootOrderStaysInViewAndFocused) {
  constexpr uint16_t kCount = 40;
  std::vector<uint16_t> order;
  for (uint16_t number = 0; number < kCount; ++number) {
    const std::u16string name = platform::WideSPrint(u"Boot%04X", number);
    ByteWriter option;
    const platform::DevicePath path = host::UsbPath(1 + number % 2);
    // A load option holds its attributes, the length of the device path, the description and then
    // the path itself, so the path has to exist before the length is written.
    option.U32(boot::LOAD_OPTION_ACTIVE)
        .U16(path.bytes().size())
        .Ucs2String(platform::WideSPrint(u"Entry %d", number))
        .Append(path.bytes());
    machine.variables().Set(platform::VariableName{name.c_str(), kGlobalVariableGuid},
                            platform::kStoredRuntimeVariable, option.Take());
    order.push_back(number);
  }
  machine.variables().Set(boot::kBootOrderVariable, platform::kStoredRuntimeVariable,
                          Copy(ElementBytes(order)));
  ASSERT_TRUE(EnterSetup());
  ASSERT_TRUE(DiscardToFrontPage());
  Click(Tile(8));
  const auto& entries = Node(FrontPageNode::BootOrderList).children();
  ASSERT_GE(entries.size(), size_t{kCount});

  // The count and the id are copied before the moves, which change the children; the list is
  // fetched again afterwards.
  const size_t count = entries.size();
  const NodeId moved = entries.back()->id;
  gui::GuiSetFocus(entries.front()->layer());
  for (size_t step = 1; step < entries.size(); ++step) machine.Press(SCAN_DOWN);
  ASSERT_TRUE(IsFocused(moved));
  const platform::Rect view = BoundsOf(FrontPageNode::BootOrderList);
  for (int step = 1; step <= 12; ++step) {
    machine.Press(u'+');
    SCOPED_TRACE(step);
    ASSERT_TRUE(IsFocused(moved));
    const platform::Rect entry = BoundsOf(moved);
    EXPECT_GE(entry.top, view.top);
    EXPECT_LE(entry.bottom, view.bottom);
  }
  const auto& now = Node(FrontPageNode::BootOrderList).children();
  ASSERT_EQ(now.size(), count);
  // Twelve steps up from index count - 1 end at count - 13; with 40 entries that is from 39 to 27.
  EXPECT_EQ(now[count - 13]->id, moved);
  SavePicture("boot_order_long");
}

TEST_F(FrontPage, AnEntryWhoseDeviceIsGoneIsToldAndTheBootNowPageStays) {
  const platform::DevicePath gone = host::UsbPath('Z');
  // The added zero makes the terminator part of the string's size, so ElementBytes takes it along.
  // Without it the path's bytes would be read as more of the name.
  const std::u16string name = std::u16string(u"Gone Stick") + u'\0';
  ByteWriter option;
  option.U32(boot::LOAD_OPTION_ACTIVE).U16(gone.size()).Append(ElementBytes(name));
  option.Append(gone.bytes());
  machine.variables().Set({u"Boot0777", kGlobalVariableGuid}, platform::kStoredRuntimeVariable,
                          option.Take());
  ASSERT_TRUE(EnterSetup() && DiscardToFrontPage());
  Click(Tile(9));
  launches.clear();
  ASSERT_TRUE(ClickText("Gone Stick (Not present) "));
  EXPECT_TRUE(Shows("Gone Stick (Not present) could not be started."));
  EXPECT_EQ(launches, "");
  machine.Press(kEnter);
  EXPECT_EQ(frontend::ShownPage()->id, FrontPageNode::BootNowPage);
}

TEST_F(FrontPage, TheBootNowPageBootsAnEntryAndAsksBeforeGoingBack) {
  ASSERT_TRUE(EnterSetup() && DiscardToFrontPage());
  Click(Tile(9));
  SavePicture("boot_now_page");
  EXPECT_TRUE(Shows("BBS Menu"));
  const LayoutNode& list = Node(FrontPageNode::BootNowList);
  ASSERT_GE(list.children().size(), 2U);

  machine.Press(SCAN_ESC);
  ASSERT_TRUE(ClickText("Cancel"));
  EXPECT_EQ(frontend::ShownPage()->id, FrontPageNode::BootNowPage);
  Click(FrontPageNode::BootNowBack);
  ASSERT_TRUE(ClickText("Ok"));
  EXPECT_EQ(frontend::ShownPage()->id, FrontPageNode::Page);

  Click(Tile(9));
  launches.clear();
  // Down passes over the first entry, so exactly "B" shows that the chosen loader ran and no other
  // before it.
  machine.Press({SCAN_DOWN, kEnter});
  machine.RunFor(1000);
  EXPECT_EQ(launches, "B");
  EXPECT_EQ(frontend::ShownPage()->id, FrontPageNode::Page) << "back on the main page";
}

}  // namespace
