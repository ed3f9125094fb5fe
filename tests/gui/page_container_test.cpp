#include "gui/widgets/page_container.h"

#include "gui/input/focus_chain.h"
#include "gui/scene/screen_manager.h"
#include "gui/widgets/horizontal_list_container.h"
#include "gui/widgets/page_container_variant.h"
#include "gui/widgets/setup_page_container.h"
#include "tests/gui/probe_view.h"
#include "tests/gui/widget_fixture.h"

namespace gui {
namespace {

using enum PropertyId;
using tests::At;
using Codes = std::vector<ItemEventCode>;

class Pages : public tests::ProbeLog, public tests::WidgetTest {};

TEST_F(Pages, NavigationModesMoveWrapOrPassKeysOn) {
  using enum gui::NavigationMode;
  // With the focus on the last of three children: the child that has it after the key, or '^' when
  // the key went up to the parent, for Left, Right, Up, Down and Tab.
  const std::pair<gui::NavigationMode, std::string> modes[] = {
      {Wrap, "1010^"},           {PassOnAtEnd, "1^1^^"},  {Row, "1^220"},
      {RowPassingDown, "102^^"}, {RowPassingUp, "10^2^"}, {RowPassingBoth, "10^^^"},
      {ClosedRow, "1222^"},      {Transparent, "^^^^^"},  {gui::NavigationMode{9}, "1^220"},
  };
  for (const auto& [mode, expected] : modes) {
    CLayer& outer = Root().AddView<tests::ProbeView>("outer", log_).GetLayer();
    auto& page = Add<CPageContainer>(outer, {{PropertyId::NavigationMode, mode}});
    std::vector<CWidget*> children;
    for (int i = 0; i < 3; ++i) {
      children.push_back(&Add<CWidget>(page, {}, {.focusable = true}));
      Add<CWidget>(page, {}, {.focusable = true, .state = WidgetState::Disabled});
    }
    std::string outcome;
    for (const host::Key key :
         std::initializer_list<host::Key>{SCAN_LEFT, SCAN_RIGHT, SCAN_UP, SCAN_DOWN, CHAR_TAB}) {
      Focus(*children.back());
      TakeLog();
      Press(key);
      const auto index = std::find(children.begin(), children.end(), Focused()) - children.begin();
      outcome += index == 2 && !TakeLog().empty() ? '^' : static_cast<char>('0' + index);
    }
    EXPECT_EQ(outcome, expected) << int{Raw(mode)};
    Root().RemoveAllChildren();
  }
}

TEST_F(Pages, TopPageAndPopUpWrapAndEndWhenNothingCanTakeTheFocus) {
  CPageContainer* pages[] = {&Add<CPageContainer>(Root(), {}),
                             &Add<CPageContainerVariant>(Root(), {})};
  for (CPageContainer* page : pages) {
    auto& first = AddButton(*page, u"First");
    auto& last = AddButton(*page, u"Last");
    Focus(last);
    Press(SCAN_DOWN);
    EXPECT_EQ(Focused(), &first);
    Press(SCAN_LEFT);
    EXPECT_EQ(Focused(), &last);

    first.SetState(WidgetState::Hidden);
    last.SetState(WidgetState::Disabled);
    Press(SCAN_DOWN);
    EXPECT_EQ(Focused(), &last);
  }
}

TEST_F(Pages, KeysThatNothingTakesWalkTheFocusChainOrReachTheOwner) {
  auto& outer = Add<CPageContainer>(Root(), {});
  auto& page = Add<CPageContainer>(outer, {});
  auto& first = AddButton(page, u"First");
  auto& last = AddButton(page, u"Last");
  GetScreenManager().SetShownPage(&page.GetLayer());
  Press(SCAN_END);
  EXPECT_EQ(Focused(), &last);
  Press(CHAR_TAB);
  EXPECT_EQ(Focused(), &first);

  Press(SCAN_ESC);
  ItemOf(page).react = [](ItemEvent& event) { event.handled = true; };
  Press(u'x');
  EXPECT_EQ(ItemOf(page).TakeCodes(),
            (Codes{ItemEventCode::Cancel, KeyEventCode(EngineAction::Letter)}));
  EXPECT_EQ(ItemOf(outer).TakeCodes(), Codes{ItemEventCode::Cancel});
}

TEST_F(Pages, TicksOncePerPeriodHoweverOftenItIsConfigured) {
  const PropertyList ticking{{TickPeriod, 5}};
  auto& page = Add<CPageContainerVariant>(Root(), ticking);
  page.ApplyProperties(ticking);
  tests::Item& item = ItemOf(page);
  RunFor(1150);
  EXPECT_EQ(item.TakeCodes(), Codes(2, ItemEventCode::Tick));
  Root().RemoveAllChildren();
  RunFor(1000);
  EXPECT_EQ(item.TakeCodes(), Codes{});
}

TEST_F(Pages, SlidesInToItsHomeAndFadesOut) {
  auto& page = Add<CPageContainer>(Root(), At(40, 60, 900, 300, {{Background, platform::kWhite}}));
  CLayer& layer = page.GetLayer();
  page.EndSlide();
  EXPECT_EQ(layer.GetX(), 40);

  page.StartSlide(PageSlide::SlideIn);
  RunFor(200);
  EXPECT_NEAR(layer.GetX(), 940 - 900 / 8, 10);
  EXPECT_FALSE(PageSlideIdle());
  page.StartSlide(PageSlide::FadeOut);
  RunFor(200);
  EXPECT_EQ(layer.GetX(), 40);
  EXPECT_NEAR(layer.GetAlpha(), 255 - 255 / 8, 5);
  RunFor(220);
  EXPECT_FALSE(layer.GetVisible());
  EXPECT_EQ(layer.GetAlpha(), 255);
  EXPECT_TRUE(PageSlideIdle());

  layer.SetPosition(0, 0);
  layer.SetVisible(true);
  page.StartSlide(PageSlide::SlideIn);
  page.EndSlide();
  Settle();
  EXPECT_EQ(layer.GetBounds(), platform::Rect::At(40, 60, 900, 300));
  ExpectNoStalePixels();

  page.StartSlide(PageSlide::SlideIn);
  Root().RemoveAllChildren();
  EXPECT_TRUE(PageSlideIdle());
}

TEST_F(Pages, PopUpSlidesBetweenTwoPlacesAndRestsAtAThird) {
  auto& popup = Add<CPageContainerVariant>(Root(), At(0, 0, 100, 100));
  popup.SlideBetween({0, 400}, {200, 0}, {7, 8});
  RunFor(200);
  EXPECT_NEAR(popup.GetLayer().GetX(), 100, 6);
  Settle();
  EXPECT_FALSE(popup.IsSliding());
  EXPECT_EQ(popup.GetLayer().GetBounds(), platform::Rect::At(7, 8, 100, 100));
}

TEST_F(Pages, SetupFrameSteersItsTabsAndReportsTheFocusedItem) {
  auto& frame = Add<CKestoSetupPageContainer>(Root(), At(0, 0, 800, 600));
  auto& tabs = Add<CHorizontalListContainer>(
      frame,
      At(0, 0, 800, 30, {{ActivateItemOnFocus, true}, {NoWrap, true}, {FocusMarkTracking, true}}));
  auto& main_tab = AddButton(tabs, u"Main");
  auto& boot_tab = AddButton(tabs, u"Boot");
  auto& page = Add<CPageContainer>(frame, At(0, 40, 800, 500));
  auto& setting = AddButton(Add<CPageContainer>(page, {}), u"Setting");

  Focus(main_tab);
  Press(SCAN_LEFT);
  EXPECT_EQ(Focused(), &main_tab);
  EXPECT_EQ(ItemOf(frame).TakeCodes(), Codes{});

  Focus(setting);
  ASSERT_EQ(ItemOf(frame).events.size(), 1U);
  EXPECT_EQ(ItemOf(frame).events[0].focused_item, &ItemOf(setting));
  EXPECT_EQ(main_tab.GetMarkedLook(), Look::Focused);

  Press(SCAN_RIGHT);
  EXPECT_EQ(Focused(), &boot_tab);
  EXPECT_EQ(ItemOf(boot_tab).TakeCodes(), Codes{ItemEventCode::Commit});
  EXPECT_EQ(main_tab.GetMarkedLook(), Look::Normal);
  Press(SCAN_RIGHT);
  EXPECT_EQ(Focused(), &boot_tab);
}

}  // namespace
}  // namespace gui
