/*
 * Exercises the favourites list, the tree map beside it and the tab that shows the chosen rows.
 * Edits are made in memory and written by setup's save, whereas the mark that all favourites were
 * deleted is written at once; the tests look at both variables to tell the two apart. PortDriver
 * publishes forms whose rows change as they open, so that the tree can be compared with the real
 * page and the driver's open and close calls counted. Helpers read texts from the node tree,
 * either as shown on screen or as a node would show them.
 */
#include "base/services.h"
#include "engine/model/form_set_database.h"
#include "frontend/bridge/engine_pages.h"
#include "frontend/bridge/page_records.h"
#include "frontend/favourites/favourites_list.h"
#include "frontend/favourites/favourites_page.h"
#include "frontend/favourites/tree_map.h"
#include "frontend/tree/shown_page.h"
#include "generated/forms/port_link.h"
#include "generated/forms/port_link_package.h"
#include "generated/forms/port_settings.h"
#include "generated/forms/port_settings_found_package.h"
#include "generated/forms/port_settings_package.h"
#include "gui/input/focus_chain.h"
#include "gui/scene/layer.h"
#include "platform/firmware/device_path.h"
#include "tests/frontend/board_pages_fixture.h"
#include "uefi/hii_config_access.h"
#include "uefi/hii_config_routing.h"
#include "uefi/hii_database.h"

namespace {

using frontend::LayoutNode;
using frontend::MarklistNode;
using frontend::NodeId;
using host::kEnter;

// The number of favourites that a first entry lists on the simulated board.
constexpr size_t kDefaultCount = 16;

namespace port = forms::port_settings;

// A port's driver that looks for the link as its forms open, and publishes them again with the
// speed it found: the rows of its page are known only once it has heard FORM_OPEN. It publishes a
// second form set too, whose form leads into the port's. Another may fail as its forms open, or
// take them away.
class PortDriver : EFI_HII_CONFIG_ACCESS_PROTOCOL {
 public:
  enum class Opening { kFindsTheLink, kFails, kRemovesItsForms };

  // The device path goes in first, as it creates the handle; the config access goes on that same
  // handle, and both package lists name it as their driver. That is how the browser finds this
  // driver's callbacks from its forms.
  explicit PortDriver(Opening opening = Opening::kFindsTheLink)
      : EFI_HII_CONFIG_ACCESS_PROTOCOL{Extract, Route, Answer},
        opening_(opening),
        store_(sizeof(port::Port)) {
    path_ =
        AppendDevicePathNode(path_, {DeviceNodeKind::HardwareVendor, BytesOf(port::kFormSetGuid)});
    installed_path_ = *InstalledProtocol::Install(nullptr, path_.get());
    installed_access_ = *InstalledProtocol::Install<Self>(installed_path_.handle(), this);
    Database().NewPackageList(&Database(), PackageList(port::kPackageList),
                              installed_path_.handle(), &handle_);
    // Not kept, as the link's form set is neither updated nor removed later.
    EFI_HII_HANDLE link = nullptr;
    Database().NewPackageList(&Database(), PackageList(forms::port_link::kPackageList),
                              installed_path_.handle(), &link);
  }
  // The installed protocol points at this very object, so a copy would not be the one that is
  // called.
  PortDriver(const PortDriver&) = delete;
  PortDriver& operator=(const PortDriver&) = delete;

  size_t form_opens = 0;
  size_t form_closes = 0;

 private:
  static const EFI_HII_DATABASE_PROTOCOL& Database() {
    return *Locate<EFI_HII_DATABASE_PROTOCOL>();
  }
  static const EFI_HII_PACKAGE_LIST_HEADER* PackageList(ByteSpan bytes) {
    return reinterpret_cast<const EFI_HII_PACKAGE_LIST_HEADER*>(bytes.data());
  }
  // The interface handed out is the base part of a PortDriver, so the cast down is valid. The
  // const is taken off because the callbacks change the counters and the store.
  static PortDriver& Of(const Self* self) {
    return *static_cast<PortDriver*>(const_cast<Self*>(self));
  }

  // Lets the routing protocol turn the store's bytes into the configuration text that was
  // requested; Route below does the reverse.
  static EFI_STATUS EFIAPI Extract(const Self* self, const char16_t* request,
                                   const char16_t** progress, char16_t** results) {
    const auto* routing = Locate<EFI_HII_CONFIG_ROUTING_PROTOCOL>();
    const Bytes& store = Of(self).store_;
    return routing->BlockToConfig(routing, request, store.data(), store.size(), results, progress);
  }
  static EFI_STATUS EFIAPI Route(const Self* self, const char16_t* config,
                                 const char16_t** progress) {
    const auto* routing = Locate<EFI_HII_CONFIG_ROUTING_PROTOCOL>();
    Bytes& store = Of(self).store_;
    // ConfigToBlock writes to the size it is given, so it gets a local copy.
    size_t size = store.size();
    return routing->ConfigToBlock(routing, config, store.data(), &size, progress);
  }
  static EFI_STATUS EFIAPI Answer(const Self* self, EFI_BROWSER_ACTION action, uint16_t, uint8_t,
                                  EFI_IFR_TYPE_VALUE*, EFI_BROWSER_ACTION_REQUEST*) {
    PortDriver& driver = Of(self);
    if (action == EFI_BROWSER_ACTION_FORM_CLOSE) ++driver.form_closes;
    // A close is counted above and then answered as unsupported, like the remaining actions.
    if (action != EFI_BROWSER_ACTION_FORM_OPEN) return EFI_UNSUPPORTED;
    // The opening's behaviour belongs to the first call. Later ones are counted and succeed, so
    // forms are never published or removed twice.
    if (driver.form_opens++ != 0) return EFI_SUCCESS;
    switch (driver.opening_) {
      case Opening::kFindsTheLink:
        // Replaces the forms under the handle they already have, so the link that leads to them
        // stays good.
        Database().UpdatePackageList(&Database(), driver.handle_,
                                     PackageList(forms::port_settings_found::kPackageList));
        return EFI_SUCCESS;
      case Opening::kFails:
        // The forms stay published as they were, without the row that the found link would add.
        return EFI_DEVICE_ERROR;
      case Opening::kRemovesItsForms:
        // Takes away the port's forms alone; the form set with the link has a handle of its own
        // and remains.
        Database().RemovePackageList(&Database(), driver.handle_);
        return EFI_SUCCESS;
    }
    return EFI_SUCCESS;
  }

  Opening opening_;
  Bytes store_;
  EFI_HII_HANDLE handle_ = nullptr;
  // Declared before the installed protocols, and therefore destroyed after them, since the first
  // of them was given a pointer to these bytes.
  platform::DevicePath path_;
  InstalledProtocol installed_path_;
  InstalledProtocol installed_access_;
};

class Favourites : public BoardPagesTest {
 protected:
  bool OpenMarklist() {
    machine.Press(SCAN_F3);
    return Shows("Setup Tree Map");
  }

  // Reads the value last shown; a node without a text gives an empty string.
  static std::string TextOf(const LayoutNode& node) {
    const std::u16string* text = node.shown_value.AsText();
    return text != nullptr ? tests::Utf8(*text) : "";
  }

  // What a node would show, whether it is on screen or not.
  static std::string NodeText(const LayoutNode& node) {
    const gui::ItemValue value = node.descriptor->GetNodeValueText();
    const std::u16string* text = value.AsText();
    return text != nullptr ? tests::Utf8(*text) : "";
  }

  // The items of the favourites list, as they are shown.
  static std::vector<std::string> Listed() {
    std::vector<std::string> texts;
    for (const auto& item : Node(MarklistNode::FavouritesList).children()) {
      texts.push_back(TextOf(*item));
    }
    return texts;
  }

  // Empty both when nothing has the focus and when the focused node shows no text, so tests of
  // such nodes compare the node's address.
  static std::string Focused() {
    const LayoutNode* focus = frontend::FocusedNode();
    return focus != nullptr ? TextOf(*focus) : "";
  }

  // Position counts from 0 among the items listed now, so it names another favourite once an
  // earlier one is removed.
  static void FocusFavourite(size_t position) {
    gui::GuiSetFocus(Node(NodeId(MarklistNode::Favourite)[position]).layer());
  }

  static engine::PageIndex TabPage(engine::BoardForm form) {
    return frontend::FindPageRecordByFormId(form)->index;
  }

  // The rows that a tree shows now, expanded ones included.
  static size_t ShownTreeItems(const LayoutNode& node) {
    // A hidden item is skipped together with all that is below it. A visible link with three
    // visible rows counts as four.
    size_t count = 0;
    for (const auto& child : node.children()) {
      if (child->layer() != nullptr && child->layer()->GetVisible()) {
        count += 1 + ShownTreeItems(*child);
      }
    }
    return count;
  }

  // The texts of the items that unfold from the tree's item with this text.
  static std::optional<std::vector<std::string>> UnfoldedFrom(const LayoutNode& tree,
                                                              const std::string& text) {
    // No value means that the tree has no such item; an empty list means that the item is there
    // but unfolds into nothing. Rows deeper than one level are left out.
    for (const auto& item : tree.children()) {
      if (NodeText(*item) != text) continue;
      std::vector<std::string> texts;
      for (const auto& child : item->children()) texts.push_back(NodeText(*child));
      return texts;
    }
    return std::nullopt;
  }

  // What the tree of the page that leads into the port's settings unfolds from its link.
  static std::optional<std::vector<std::string>> UnfoldedFromPortLink() {
    // Builds a fresh tree on each call without showing it, so a second call tells whether the
    // driver's forms are opened again.
    const auto linking = engine::FindPageByFormSetGuid(forms::port_link::kFormSetGuid,
                                                       Raw(forms::port_link::FormId::Main));
    if (!linking) return std::nullopt;
    const frontend::Layout tree =
        frontend::BuildTreeMap(*frontend::FindPageRecordByPageId(*linking), 400, 400, {});
    return UnfoldedFrom(tree.node(), "Port Settings");
  }

  void ShowTreeOfTab(engine::BoardForm form) {
    gui::GuiSetFocus(Node(NodeId(MarklistNode::PageButton)[TabPage(form)]).layer());
    machine.Press(kEnter);
  }

  Bytes StoredMarklist() { return machine.variables().Get(frontend::kMarklistVariable); }
  std::optional<uint8_t> AllDeletedMark() {
    return machine.variables().GetAs<uint8_t>(frontend::kCheckFavDelAll);
  }
};

TEST_F(Favourites, AQuestionIsAddedOnceRemovedByDeleteAndStoredOnlyByTheSave) {
  ASSERT_TRUE(EnterSetup());
  ASSERT_TRUE(GoToTab("Marklist"));
  EXPECT_NE(FindRow("Overclock Tuner"), nullptr);
  ASSERT_TRUE(OpenMarklist());
  SavePicture("marklist");
  const std::vector<std::string> defaults = Listed();
  ASSERT_EQ(defaults.size(), kDefaultCount);
  EXPECT_EQ(defaults.front(), "Overclock Tuner");

  // The tree of the main tab has the focus on its first question.
  ASSERT_EQ(Focused(), "System Date");
  // The second Enter finds the question already listed, so the list grows by one and not by two.
  machine.Press({kEnter, kEnter});
  EXPECT_EQ(Listed().size(), kDefaultCount + 1);
  EXPECT_EQ(Listed().back(), "System Date");
  EXPECT_EQ(Focused(), "System Date");

  // Removing the last one moves the focus to the one before.
  FocusFavourite(kDefaultCount);
  machine.Press(SCAN_DELETE);
  EXPECT_EQ(Listed(), defaults);
  EXPECT_EQ(Focused(), defaults.back());
  const platform::Rect shown = frontend::FocusedNode()->layer()->GetBounds();
  const platform::Rect list = BoundsOf(MarklistNode::FavouritesList);
  EXPECT_TRUE(shown.top >= list.top && shown.bottom <= list.bottom) << "it is scrolled into view";
  FocusFavourite(0);
  machine.Press(SCAN_DELETE);
  // After the first item is removed, the focus goes to the one that moves into its place.
  EXPECT_EQ(Focused(), defaults[1]);
  EXPECT_EQ(Listed().size(), kDefaultCount - 1);

  // The pointer's mark at the right edge removes an item too.
  const platform::Rect second = BoundsOf(NodeId(MarklistNode::Favourite)[1]);
  // The list now starts with defaults[1], so its second item is defaults[2]. Removing that leaves
  // the focus on defaults[3].
  machine.Click(second.right - 10, (second.top + second.bottom) / 2);
  EXPECT_EQ(Listed().size(), kDefaultCount - 2);
  EXPECT_EQ(Focused(), defaults[3]);
  frontend::ShowTreeMapPage(TabPage(engine::BoardForm::Main));
  // Down moves from System Date to System Time, Enter adds it, and Escape returns to the main
  // page.
  machine.Press({SCAN_DOWN, kEnter, SCAN_ESC});
  EXPECT_EQ(frontend::ShownPage(), frontend::MainPage());
  EXPECT_NE(FindRow("System Time"), nullptr) << "the favourites tab is shown, and has the new row";
  EXPECT_EQ(FindRow("Overclock Tuner"), nullptr);
  // None of the edits so far has reached the stored list.
  EXPECT_TRUE(StoredMarklist().empty());

  ASSERT_TRUE(SaveAndReset());
  // Sixteen defaults less the two removed, with System Time added, make fifteen entries.
  EXPECT_EQ(StoredMarklist().size(), (kDefaultCount - 1) * sizeof(frontend::MarklistEntry));
  EXPECT_EQ(AllDeletedMark(), 0);
  ASSERT_TRUE(EnterSetup() && OpenMarklist());
  EXPECT_EQ(Listed().back(), "System Time");
  EXPECT_EQ(Listed().front(), defaults[1]);
}

TEST_F(Favourites, DeleteAllLastsAcrossEntriesUntilTheDefaultsAreRecovered) {
  ASSERT_TRUE(EnterSetup() && OpenMarklist());
  Click(MarklistNode::DeleteAll);
  EXPECT_TRUE(Listed().empty());
  // Written by the click itself, before any save.
  EXPECT_EQ(AllDeletedMark(), 1);
  machine.Press(SCAN_ESC);
  ASSERT_TRUE(GoToTab("Marklist"));
  EXPECT_EQ(Prompts(),
            (std::vector<std::string>{"Press F3 to choose the settings that are listed here."}));
  ASSERT_TRUE(SaveAndReset());
  // An empty list is stored as no data, just as on a board where none was ever saved. The mark is
  // what keeps the defaults from being filled in again at the next entry.
  EXPECT_TRUE(StoredMarklist().empty());

  ASSERT_TRUE(EnterSetup() && OpenMarklist());
  EXPECT_TRUE(Listed().empty());
  Click(MarklistNode::RecoverDefault);
  EXPECT_EQ(Listed().size(), kDefaultCount);
  EXPECT_EQ(AllDeletedMark(), 0);
  // A second entry in the same boot does not add the defaults again.
  machine.Press(SCAN_ESC);
  machine.Press({SCAN_ESC, kEnter});
  ASSERT_TRUE(EnterSetup() && OpenMarklist());
  EXPECT_EQ(Listed().size(), kDefaultCount);
}

TEST_F(Favourites, AStoredListIsTakenAsItIsAndKeepsWhatThisBoardLacks) {
  ASSERT_TRUE(EnterSetup() && SaveAndReset());
  Bytes stored = StoredMarklist();
  // An entry takes six bytes, so the sixteen defaults make 96.
  ASSERT_EQ(stored.size(), kDefaultCount * 6);
  stored.resize(5 * 6);
  // A question of a form that this board does not have.
  for (const uint8_t byte : {0x01, 0x00, 0x00, 0x00, 0x0F, 0x27}) stored.push_back(byte);
  machine.variables().Set(frontend::kMarklistVariable, platform::kStoredRuntimeVariable, stored);

  ASSERT_TRUE(EnterSetup() && OpenMarklist());
  // Six entries are stored and five are shown; the one without a form here is passed over.
  EXPECT_EQ(Listed().size(), 5U);
  // Enter adds the tree's first question, which is not among the five that were kept.
  machine.Press({kEnter, SCAN_ESC});
  ASSERT_TRUE(SaveAndReset());
  const Bytes saved = StoredMarklist();
  // The six entries from before and the new one. The unknown entry must still be in its old place,
  // so the comparison below covers all 36 bytes that were put in.
  ASSERT_EQ(saved.size(), 7U * 6);
  EXPECT_TRUE(std::equal(stored.begin(), stored.end(), saved.begin()));
}

TEST_F(Favourites, FourGoesToTheQuestionOnItsPageUnderItsTab) {
  ASSERT_TRUE(EnterSetup() && OpenMarklist());
  FocusFavourite(0);
  machine.Press(SCAN_F4);
  EXPECT_EQ(frontend::ShownPage(), frontend::MainPage());
  EXPECT_EQ(PageTitle(), "Tweaker");
  EXPECT_EQ(FocusedPrompt(), "Overclock Tuner");
  // The frame's button opens the page as well; the dashboard has no F3.
  ASSERT_TRUE(ClickText("Marklist(F3)") && Shows("Setup Tree Map"));
  machine.Press({SCAN_ESC, SCAN_F7, SCAN_F3});
  EXPECT_FALSE(Shows("Setup Tree Map"));
  machine.Press(SCAN_F7);
  // A favourite on a page below a tab comes with the way back.
  ASSERT_TRUE(OpenMarklist());
  // This favourite is a link and not a question. Going to it opens Advanced, the page that holds
  // the link, and not the page behind it.
  FocusFavourite(8);
  ASSERT_EQ(Focused(), "CPU Configuration");
  machine.Press(SCAN_F4);
  EXPECT_EQ(PageTitle(), "Advanced");
  // Goes down to the sub-page first, so that the next jump starts below one tab and has to end
  // under another.
  ASSERT_TRUE(Activate("CPU Configuration"));
  machine.Press(SCAN_F3);
  FocusFavourite(0);
  machine.Press(SCAN_F4);
  EXPECT_EQ(PageTitle(), "Tweaker");
}

TEST_F(Favourites, TheirTabReturnsToItsSubPageUntilTheyChange) {
  ASSERT_TRUE(EnterSetup() && GoToTab("Marklist"));
  ASSERT_TRUE(Activate("CPU Configuration"));
  ASSERT_EQ(PageTitle(), "CPU Configuration");
  // Leaving for another tab and coming back must keep the sub-page that was open.
  ASSERT_TRUE(GoToTab("Main") && GoToTab("Marklist"));
  EXPECT_EQ(PageTitle(), "CPU Configuration");
  machine.Press(SCAN_ESC);
  EXPECT_EQ(PageTitle(), "Marklist") << "the way back still leads to the favourites";

  ASSERT_TRUE(Activate("CPU Configuration") && GoToTab("Main"));
  // Adding a favourite while another tab is shown makes the favourites tab start from its own page
  // again, as its rows have changed.
  ASSERT_TRUE(OpenMarklist());
  machine.Press({kEnter, SCAN_ESC});
  ASSERT_TRUE(GoToTab("Marklist"));
  EXPECT_EQ(PageTitle(), "Marklist");
  EXPECT_NE(FindRow("System Date"), nullptr);
}

TEST_F(Favourites, EveryTabHasATreeThatExpandsAndCollapses) {
  ASSERT_TRUE(EnterSetup() && OpenMarklist());
  // Reaches the row of tab buttons through the button of the main tab, whose parent holds them
  // all.
  const LayoutNode& buttons =
      *Node(MarklistNode::TreeHolder)
           .root()
           .FindNodeById(NodeId(MarklistNode::PageButton)[TabPage(engine::BoardForm::Main)])
           ->parent();
  ASSERT_EQ(buttons.children().size(), 7U) << "every tab but the favourites";
  size_t expanded_total = 0;
  for (const auto& button : buttons.children()) {
    gui::GuiSetFocus(button->layer());
    machine.Press(kEnter);
    const LayoutNode* map = frontend::FindVisibleTreeMapPage();
    ASSERT_NE(map, nullptr);
    EXPECT_NE(frontend::FocusedNode()->parent(), &buttons) << "the tree has the focus";
    const size_t collapsed = ShownTreeItems(*map);
    EXPECT_GT(collapsed, 0U) << TextOf(*button);
    Click(MarklistNode::ExpandAll);
    EXPECT_TRUE(Shows("collapse all"));
    const size_t expanded = ShownTreeItems(*map);
    // A tab without links has nothing to unfold, so equal counts are accepted here and the sum
    // over the tabs is checked at the end.
    EXPECT_GE(expanded, collapsed);
    expanded_total += expanded - collapsed;
    // The same node folds the tree again; its text has changed to say so.
    Click(MarklistNode::ExpandAll);
    EXPECT_TRUE(Shows("expand all"));
    EXPECT_EQ(ShownTreeItems(*map), collapsed);
  }
  EXPECT_GT(expanded_total, 50U);

  // Right unfolds one link, Left folds it again.
  frontend::ShowTreeMapPage(TabPage(engine::BoardForm::Advanced));
  const size_t collapsed = ShownTreeItems(*frontend::FindVisibleTreeMapPage());
  ASSERT_EQ(Focused(), "CPU Configuration");
  machine.Press(SCAN_RIGHT);
  EXPECT_GT(ShownTreeItems(*frontend::FindVisibleTreeMapPage()), collapsed);
  // The rows that were unfolded come right after their link, so Down enters them.
  machine.Press(SCAN_DOWN);
  EXPECT_EQ(Focused(), "Virtualization");
  SavePicture("marklist_unfolded");

  // Opened again, the page shows the tree of the main tab.
  machine.Press(SCAN_ESC);
  ASSERT_TRUE(OpenMarklist());
  EXPECT_EQ(Focused(), "System Date");
}

// Another driver's form unfolds in a tree as its page shows it: the tree opens it as the page
// would, only when it reaches it, and its driver hears that once. This board's tabs lead into no
// driver's form, as their list of them is no part of the tree; another board's form may.
TEST_F(Favourites, TheTreeUnfoldsAnotherDriversFormAsItsPageShowsIt) {
  // Made before setup is entered, so that its forms are already published when setup looks for
  // pages.
  PortDriver driver;
  ASSERT_TRUE(EnterSetup() && OpenMarklist());
  ShowTreeOfTab(engine::BoardForm::Advanced);
  ASSERT_NE(frontend::FindVisibleTreeMapPage(), nullptr);
  // Expects no value at all, which says that this tree has no item for the port.
  EXPECT_FALSE(UnfoldedFrom(*frontend::FindVisibleTreeMapPage(), "Port Settings"));
  EXPECT_EQ(driver.form_opens, 0U) << "opened by a tree that does not reach it";

  // The second row comes with the forms that the driver publishes on FORM_OPEN, so seeing it
  // proves that the rows were read after the opening.
  const std::vector<std::string> rows{"Port Enabled", "Link Speed"};
  EXPECT_EQ(UnfoldedFromPortLink(), rows);
  EXPECT_EQ(driver.form_opens, 1U);

  machine.Press(SCAN_ESC);
  ASSERT_TRUE(GoToTab("Advanced") && Activate("Port Link") && Activate("Port Settings"));
  std::vector<std::string> shown = Prompts();
  // Drops the prompt with a backslash, which is the path that the page shows and the tree does
  // not.
  std::erase_if(shown, [](const std::string& prompt) { return prompt.find('\\') != prompt.npos; });
  EXPECT_EQ(shown, rows) << "beside the path of the page";
  EXPECT_EQ(UnfoldedFromPortLink(), rows);
  // The tree had opened the forms already, so neither the visit to the page nor another tree makes
  // the driver hear it again.
  EXPECT_EQ(driver.form_opens, 1U);
  ASSERT_TRUE(SaveAndReset());
  EXPECT_EQ(driver.form_closes, 1U) << "the forms that the tree opened close with setup";
}

// A driver that fails as its forms open keeps them, one that takes them away leaves a link that
// unfolds into nothing; either way the tree is built, and only open forms hear that they close.
struct DriverOpening {
  PortDriver::Opening opening;
  std::vector<std::string> unfolded;
  // How often the driver is to hear FORM_CLOSE by the time setup has ended.
  size_t closes;
};

class TreeOfAFailingDriver : public Favourites,
                             public testing::WithParamInterface<DriverOpening> {};

// The tree is built twice and the driver still hears a single FORM_OPEN, so an opening that failed
// is not tried again.
TEST_P(TreeOfAFailingDriver, IsBuiltAndClosesOnlyWhatIsOpen) {
  PortDriver driver(GetParam().opening);
  ASSERT_TRUE(EnterSetup() && OpenMarklist());
  EXPECT_EQ(UnfoldedFromPortLink(), GetParam().unfolded);
  EXPECT_EQ(UnfoldedFromPortLink(), GetParam().unfolded) << "built again";
  EXPECT_EQ(driver.form_opens, 1U);
  machine.Press(SCAN_ESC);
  ASSERT_TRUE(SaveAndReset());
  EXPECT_EQ(driver.form_closes, GetParam().closes);
}

// After a failure the original form is still there with its one row, and it closes once. After a
// removal the link stays and unfolds into an empty list, and there is nothing left to close.
INSTANTIATE_TEST_SUITE_P(
    Favourites, TreeOfAFailingDriver,
    testing::Values(DriverOpening{PortDriver::Opening::kFails, {"Port Enabled"}, 1},
                    DriverOpening{PortDriver::Opening::kRemovesItsForms, {}, 0}));

TEST_F(Favourites, TheTabKeyGoesRoundEveryPartOfThePage) {
  ASSERT_TRUE(EnterSetup() && OpenMarklist());
  const auto focused = [] { return frontend::FocusedNode(); };
  // The tree's item that has the focus at the start; five presses of Tab must come back to this
  // same node.
  const LayoutNode* start = focused();
  machine.Press(u'\t');
  EXPECT_EQ(focused(), &Node(MarklistNode::ScrollUp));
  machine.Press(u'\t');
  EXPECT_EQ(Focused(), "Overclock Tuner");
  machine.Press(u'\t');
  EXPECT_EQ(focused(), &Node(MarklistNode::RecoverDefault));
  machine.Press(u'\t');
  EXPECT_EQ(Focused(), "Main");
  machine.Press(u'\t');
  EXPECT_EQ(focused(), start);
}

}  // namespace
