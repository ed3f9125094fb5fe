/*
 * Drives vertical and horizontal lists with keys, wheel, clicks and drags, and checks which item
 * has the focus, how far the list has scrolled and what is painted. The vertical tests share a
 * page with one list, and keep rows and value buttons in two vectors with matching indexes.
 * Scrolling goes on after the input that started it, so most tests call Settle() before they read
 * a position. Scroll positions are the x or y of the scrolled layer and fall below zero as the
 * list moves on. The expected numbers follow from the sizes of the list and its items.
 */
#include "gui/input/focus_chain.h"
#include "gui/widgets/horizontal_list_container.h"
#include "gui/widgets/page_container.h"
#include "gui/widgets/row_container.h"
#include "gui/widgets/value_text.h"
#include "gui/widgets/vertical_list_container.h"
#include "tests/gui/probe_view.h"
#include "tests/gui/widget_fixture.h"
#include "tests/support/allocations.h"

namespace gui {
namespace {

using enum PropertyId;
using platform::Colour;
using platform::Rect;
using tests::At;
using tests::Text;

constexpr Colour kFocusColour = 0xFF2040A0;
constexpr Colour kHoverColour = 0xFF404040;

// A setup page: a list 130 pixels high of rows of 30, each with a prompt and a value. The first
// row is a heading.
class RowList : public tests::WidgetTest {
 protected:
  // Can be called more than once: later rows are added below the earlier ones, and only the first
  // row of all becomes a heading. The caller's properties go in last, so they win over the ones
  // set here.
  void AddRows(int count, const PropertyList& others = {}) {
    for (int i = 0; i < count; ++i) {
      PropertyList properties{{Width, 400},
                              {AutoHeight, true},
                              {BackgroundFocused, kFocusColour},
                              {BackgroundHover, kHoverColour}};
      properties.insert(properties.end(), others.begin(), others.end());
      auto& row = Add<CRowContainer>(list_, properties);
      Add<CTextLabel>(row, {{Width, 200}, {Height, 30}}, Text(u"Row " + IntToDecimalText(i)));
      // The heading gets a null entry to keep both vectors in step. This has to come before the
      // row itself is stored, since an empty rows_ is what marks the heading.
      values_.push_back(rows_.empty() ? nullptr : &AddButton(row, u"Auto"));
      rows_.push_back(&row);
    }
    Draw();
  }

  // Null matches the heading's entry, so with nothing focused this gives 0 after AddRows(). A
  // focused widget that is not in the list gives values_.size().
  int FocusedRow() const {
    return static_cast<int>(std::find(values_.begin(), values_.end(), Focused()) - values_.begin());
  }

  int ScrollAfter(host::Key key) {
    Press(key);
    Settle();
    // The sign is turned round, so the result is the distance scrolled, 0 or more.
    return -list_.GetScrolledLayer().GetY();
  }

  Colour HighlightOf(int row) { return rows_[row]->GetHighlightLayer().GetFillColour(); }

  CPageContainer& page_ = Add<CPageContainer>(Root(), At(0, 0, 600, 400));
  // Built inside page_, so it has to be declared after it.
  CVerticalListContainer& list_ = Add<CVerticalListContainer>(page_, At(50, 100, 420, 130));
  std::vector<CRowContainer*> rows_;
  std::vector<CWidget*> values_;
};

TEST_F(RowList, ExactlyOneRowIsHighlightedAndItsOwnerFollows) {
  AddRows(4);
  values_[2]->SetState(WidgetState::Disabled);
  Focus(*values_[1]);
  Press(SCAN_DOWN);
  // Row 2 has a disabled button, so Down passes over it.
  EXPECT_EQ(FocusedRow(), 3);
  // The strip is one pixel wide and crosses every row. The highlight leaves 3 pixels free at the
  // top and bottom of its row, so one highlighted row gives 24 pixels and two would give 48.
  EXPECT_EQ(CountPixels({440, 100, 441, 230}, kFocusColour), 30 - 6);
  EXPECT_EQ(ColourAt(440, 100 + 3 * 30 + 3), kFocusColour);

  const auto& left = ItemOf(*rows_[1]).events;
  // Row 1 is told twice, with an empty value as it gains the focus and with kRowFocusLost as it
  // loses it. Row 3 has only gained it.
  ASSERT_EQ(left.size(), 2U);
  EXPECT_EQ(left[0].code, ItemEventCode::RowFocus);
  EXPECT_TRUE(left[0].value.IsEmpty());
  EXPECT_EQ(left[1].value.AsNumber(), kRowFocusLost);
  EXPECT_EQ(ItemOf(*rows_[3]).events.size(), 1U);

  MovePointer(60, 100 + 45);
  EXPECT_EQ(HighlightOf(1), kHoverColour);
  // This point is in row 3, which has the focus. Once the pointer has been there and left the
  // page, the row must still show the focus colour.
  MovePointer(60, 100 + 105);
  MovePointer(700, 700);
  EXPECT_EQ(HighlightOf(1), 0U);
  EXPECT_EQ(HighlightOf(3), kFocusColour);
  ExpectNoStalePixels();
}

TEST_F(RowList, HoverFollowsTheRowsThatScrollUnderAPointerAtRest) {
  AddRows(12);
  // Finds the row from the scroll position: with the list at the top, y 175 is (175 - 100) / 30 =
  // 2, and scrolled by 150 it would be row 7.
  const auto row_under = [&](int y) { return (y - 100 - list_.GetScrolledLayer().GetY()) / 30; };
  const auto expect_hovered = [&](int hovered) {
    for (int row = 1; row < 12; ++row) {
      // The focused row shows the focus colour even under the pointer, so it says nothing about
      // hovering.
      if (values_[row] == Focused()) continue;
      EXPECT_EQ(HighlightOf(row), row == hovered ? kHoverColour : 0U) << "row " << row;
    }
  };
  Focus(*values_[1]);
  MovePointer(60, 175);
  expect_hovered(2);

  for (const host::Key key : {SCAN_PAGE_DOWN, SCAN_END, SCAN_HOME}) {
    SCOPED_TRACE(key.record.scan_code);
    Press(key);
    Settle();
    expect_hovered(row_under(175));
  }
  EXPECT_EQ(row_under(175), 2);

  // A flung list glides on after the release.
  Drag({60, 175}, {60, 115}, 6);
  Settle();
  EXPECT_LT(list_.GetScrolledLayer().GetY(), -60);
  expect_hovered(row_under(115));
  ExpectNoStalePixels();
}

TEST_F(RowList, RowWithAPictureShowsThatInstead) {
  AddImage(7, tests::SolidBmp(2, 2, 0xFF00FF00));
  AddRows(3, {{ImageIdFocused, 7}});
  EXPECT_EQ(CountPixels({440, 100, 441, 230}, 0xFF00FF00), 0);
  Focus(*values_[1]);
  Press(SCAN_DOWN);
  // The picture fills the full 30 pixels of the row, where the plain highlight leaves 6 free, and
  // the fill colour stays off.
  EXPECT_EQ(CountPixels({440, 100, 441, 230}, 0xFF00FF00), 30);
  EXPECT_EQ(HighlightOf(2), 0U);
}

TEST_F(RowList, KeysScrollTheFocusIntoView) {
  AddRows(12);
  Focus(*values_[3]);
  // Twelve rows of 30 in a view of 130 allow a scroll of at most 360 - 130 = 230. Down to row 4,
  // which ends at 150, scrolls by 150 - 130 = 20, and Page Down adds 130 to that. The last two
  // steps both end on row 1: nothing above it can take the focus, so the extra Up scrolls from 30
  // to 0 and uncovers the heading.
  const struct {
    host::Key key;
    int row;
    int scroll;
  } steps[] = {
      {SCAN_DOWN, 4, 20},       {SCAN_UP, 3, 20},       {SCAN_PAGE_DOWN, 5, 150},
      {SCAN_PAGE_DOWN, 8, 230}, {SCAN_PAGE_UP, 4, 110}, {SCAN_END, 11, 230},
      {SCAN_DOWN, 11, 230},     {SCAN_HOME, 1, 0},      {SCAN_PAGE_DOWN, 4, 120},
      {SCAN_UP, 3, 90},         {SCAN_UP, 2, 60},       {SCAN_UP, 1, 30},
      {SCAN_UP, 1, 0},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(&step - steps);
    EXPECT_EQ(ScrollAfter(step.key), step.scroll);
    EXPECT_EQ(FocusedRow(), step.row);
  }

  // Scrolls to the end without taking the focus along, unlike the End key.
  list_.OnAction(EngineAction::ShowEnd);
  Settle();
  EXPECT_EQ(list_.GetScrolledLayer().GetY(), -230);
  EXPECT_EQ(FocusedRow(), 1);
  EXPECT_EQ(HighlightOf(11), 0U);

  GetFocusChain().SetFocusAnchor(&rows_[1]->GetLayer());
  rows_[1]->HandleEvent(LayerEvent::RevealFocus);
  // Row 1 starts at 30, so it is now at the top edge of the view. The position is read without
  // Settle(), so the list has to be there at once.
  EXPECT_EQ(list_.GetScrolledLayer().GetY(), -30);
}

// As on a page of links: the row draws the focus box, and the widget in it that takes the focus is
// shorter than the row.
TEST_F(RowList, ARowComesWhollyIntoViewHoweverItTakesTheFocus) {
  constexpr int kRows = 8;
  for (int i = 0; i < kRows; ++i) {
    // There is no heading here, so every row has a button and FocusedRow() counts from the first
    // row.
    auto& row = Add<CRowContainer>(list_, {{Width, 400}, {Height, 40}});
    values_.push_back(&AddButton(row, u"Link " + IntToDecimalText(i), 300, 24));
    rows_.push_back(&row);
  }
  Draw();
  const Rect view = list_.GetLayer().GetBounds();
  const auto expect_whole = [&](int row, const std::string& how) {
    Settle();
    // A fatal assertion leaves only this lambda; the test goes on with its next step.
    ASSERT_EQ(FocusedRow(), row) << how;
    const Rect bounds = rows_[row]->GetLayer().GetBounds();
    EXPECT_GE(bounds.top, view.top) << how << " row " << row;
    EXPECT_LE(bounds.bottom, view.bottom) << how << " row " << row;
  };
  ASSERT_LT(values_[0]->GetLayer().GetHeight(), rows_[0]->GetLayer().GetHeight());

  Focus(*values_[0]);
  for (int row = 1; row < kRows; ++row) {
    Press(SCAN_DOWN);
    expect_whole(row, "Down");
  }
  for (int row = kRows - 2; row >= 0; --row) {
    Press(SCAN_UP);
    expect_whole(row, "Up");
  }
  for (int row = 1; row < kRows; ++row) {
    Wheel(PointerButtonState::WheelDown);
    expect_whole(row, "wheel down");
  }
  for (int row = kRows - 2; row >= 0; --row) {
    Wheel(PointerButtonState::WheelUp);
    expect_whole(row, "wheel up");
  }

  // Rows 0 to 2 are whole, and row 3 shows its top 10 pixels.
  ASSERT_EQ(rows_[3]->GetLayer().GetBounds().top, view.bottom - 10);
  Click(60, view.bottom - 5);
  expect_whole(3, "a click at the bottom edge");
  // As a drag may leave it: row 2 above the top edge but for its lower 28 pixels.
  list_.ScrollTo({0, -92});
  ASSERT_EQ(rows_[2]->GetLayer().GetBounds().top, view.top - 12);
  // Row 2 begins 12 pixels above the view, so this point is 17 pixels down from the row's own top.
  Click(60, view.top + 5);
  expect_whole(2, "a click at the top edge");
}

TEST_F(RowList, ScrollBarShowsOnlyWhatCanBeScrolledAndDragsStayInBounds) {
  const Rect bar = Rect::At(460, 100, 3, 130);
  AddRows(4);
  Drag({60, 200}, {60, 120}, 8);
  Settle();
  // Four rows take 120 of the 130 pixels, so there is nothing to scroll, and neither the drag nor
  // the bar may show an effect.
  EXPECT_EQ(list_.GetScrolledLayer().GetY(), 0);
  EXPECT_EQ(CountPixels(bar, platform::kWhite), 0);

  AddRows(9);
  // With 4 + 9 = 13 rows the list is 390 high. The view's share of the bar is 130 * 130 / 390 =
  // 43.3, and the thumb gets 44.
  EXPECT_EQ(list_.GetScroller().GetThumb(), Rect::At(410, 0, 3, 44));
  // The press lands on the thumb, which covers y 100 to 144. Dragging upwards still moves the list
  // towards its end, and it stops at 130 - 390 = -260.
  Drag({461, 110}, {461, 10}, 5);
  Settle();
  EXPECT_EQ(list_.GetScrolledLayer().GetY(), 130 - 13 * 30);
  EXPECT_EQ(CountPixels({460, 230 - 44, 463, 230}, platform::kWhite), 3 * 44);
  ExpectNoStalePixels();

  rows_.back()->SetState(WidgetState::Hidden);
  Draw();
  EXPECT_EQ(list_.GetScrolledLayer().GetHeight(), 12 * 30);
}

TEST_F(RowList, DraggingFlingingAndRepaintingAllocateNothing) {
  // Fill, outline and glow are all on, so that the repaints measured below include them.
  list_.ApplyProperties(PropertyList{{BoxFill, true}, {BoxOutline, true}, {BoxGlow, true}});
  AddRows(8);
  const auto exercise = [&] {
    // Drags one way and then back, so both directions are covered in each round.
    for (const int distance : {-60, 60}) {
      Drag({60, 160}, {60, 160 + distance}, 6);
      list_.GetLayer().Invalidate();
      values_[3]->GetLayer().Invalidate();
      Settle();
    }
  };
  exercise();  // Gives every row its pixels.
  exercise();
  EXPECT_LE(tests::CountAllocations(exercise), 1U);  // The test display's own log may grow.
}

TEST_F(RowList, RowGrowsWithItsWidgetsAndReturnsToItsPlaceAfterBeingRaised) {
  AddRows(3);
  values_[1]->GetLayer().SetHeight(50);
  Draw();
  // The row's height is automatic, so it grows from 30 to 50 with its button, and the next row
  // starts at 30 + 50 = 80.
  EXPECT_EQ(rows_[2]->GetLayer().GetY(), 80);

  rows_[1]->GetLayer().BringToFront();
  // Raising the row made it the last child, which would also make it the lowest row. The event is
  // posted from the button and travels up from there; after it the rows are back in the order they
  // were added.
  values_[1]->GetLayer().PostEvent(LayerEvent::Reordered);
  EXPECT_EQ(list_.GetScrolledLayer().GetLastChild(), &rows_[2]->GetLayer());
  EXPECT_EQ(rows_[1]->GetLayer().GetY(), 30);
}

TEST_F(RowList, RowModeDecidesWhichKeysStayInTheRow) {
  auto& outside = AddButton(page_, u"Outside");
  // Where Right and Tab lead from the row's last widget: to its first, out of it, or nowhere.
  for (const auto& [mode, expected] : {std::pair{gui::RowMode::NoKeys, "o-"},
                                       {gui::RowMode::ArrowsAndTab, "ff"},
                                       {gui::RowMode::Arrows, "f-"}}) {
    // The enumerators of PropertyId are in scope here and include RowMode, so both the property
    // and the type are written with their scope.
    auto& row = Add<CRowContainer>(list_, At(0, 0, 400, 30, {{PropertyId::RowMode, mode}}));
    auto& first = Add<CWidget>(row, {}, {.focusable = true});
    auto& last = Add<CWidget>(row, {}, {.focusable = true});
    // One character for each key, Right before Tab: f for the row's first widget, o for the one
    // outside and a dash for anywhere else, including no move at all.
    std::string outcome;
    for (const host::Key key : std::initializer_list<host::Key>{SCAN_RIGHT, CHAR_TAB}) {
      // The key before may have moved the focus, so each key starts again from the last widget.
      Focus(last);
      Press(key);
      outcome += Focused() == &first ? 'f' : Focused() == &outside ? 'o' : '-';
    }
    EXPECT_EQ(outcome, expected);
  }
}

TEST_F(RowList, EmptyListTakesEveryKey) {
  for (const EngineAction action :
       {EngineAction::Up, EngineAction::Down, EngineAction::PageUp, EngineAction::PageDown,
        EngineAction::Home, EngineAction::End}) {
    // True means that the list has dealt with the key, so an empty list does not let it through to
    // what holds it.
    EXPECT_TRUE(list_.OnAction(action));
  }
}

// The log first, so that it outlives the probes.
class HorizontalList : public tests::ProbeLog, public tests::WidgetTest {};

TEST_F(HorizontalList, WrapsAndScrollsTheFocusIntoView) {
  auto& list = Add<CHorizontalListContainer>(Root(), At(20, 20, 250, 30, {{ListSpacing, 10}}));
  std::vector<CWidget*> items;
  for (int i = 0; i < 4; ++i) items.push_back(&AddButton(list, u"Tab"));
  Focus(*items[0]);
  // Items are 100 wide with 10 between them, and the scroll leaves another 10 beyond the focused
  // one. Item 2 ends at 320, so x is 250 - 330 = -80, and item 3 gives 250 - 440 = -190. Wrapping
  // to item 0 leaves the same 10 on the left, hence +10.
  const struct {
    host::Key key;
    int item;
    int x;
  } steps[] = {{SCAN_RIGHT, 1, 0},  {SCAN_RIGHT, 2, -80}, {SCAN_RIGHT, 3, -190},
               {SCAN_RIGHT, 0, 10}, {SCAN_LEFT, 3, -190}, {SCAN_DOWN, 3, -190}};
  for (const auto& step : steps) {
    SCOPED_TRACE(&step - steps);
    Press(step.key);
    Settle();
    EXPECT_EQ(Focused(), items[step.item]);
    EXPECT_EQ(list.GetScrolledLayer().GetX(), step.x);
  }
  // Item 3 has taken the focus more than once, but a horizontal list sends its items no focus
  // events.
  EXPECT_TRUE(ItemOf(*items[3]).events.empty());

  Drag({50, 30}, {900, 90});
  // The width is 4 * 100 + 3 * 10 = 430. However far it is dragged, the list goes no further right
  // than its own left edge at 20, without the 10 that the keys leave.
  EXPECT_EQ(list.GetScrolledLayer().GetBounds(), Rect::At(20, 20, 430, 30));
  Click(items[1]->GetLayer());
  EXPECT_EQ(Focused(), items[1]);
  EXPECT_TRUE(list.OnAction(EngineAction::End));
  Settle();
  EXPECT_EQ(list.GetScrolledLayer().GetX(), -190);
}

// A row of tabs that does not wrap hands Left on its first tab to what holds it, so that a page
// can go back; Right on its last tab goes nowhere.
TEST_F(HorizontalList, WithoutWrappingLeftOnTheFirstItemGoesToItsHolder) {
  auto& holder = Root().AddView<tests::ProbeView>("holder", log_, Rect::At(0, 0, 600, 100));
  auto& list = Add<CHorizontalListContainer>(holder.GetLayer(),
                                             At(20, 20, 250, 30, {{ListSpacing, 10}, {NoWrap, 1}}));
  std::vector<CWidget*> items;
  for (int i = 0; i < 4; ++i) items.push_back(&AddButton(list, u"Tab"));
  Focus(*items[0]);
  Press(SCAN_LEFT);
  EXPECT_EQ(Focused(), items[0]);
  // The focus stays where it is, and the key arrives at the holder as an event.
  EXPECT_EQ(holder.last_event, LayerEvent::Left);

  Focus(*items[3]);
  // Forgets the Left from before, so that anything found here later must come from the keys that
  // follow.
  holder.last_event.reset();
  Press(SCAN_RIGHT);
  EXPECT_EQ(Focused(), items[3]);
  EXPECT_FALSE(holder.last_event) << "Right is handed on to nobody";
  Press(SCAN_LEFT);
  EXPECT_EQ(Focused(), items[2]);
  EXPECT_NE(holder.last_event, LayerEvent::Left) << "only from the first item";
}

// As with a row of tabs that is wider than the screen: a click on a tab that is partly hidden at
// either end brings it wholly into view, frame and all.
TEST_F(HorizontalList, AClickedItemComesWhollyIntoView) {
  auto& list = Add<CHorizontalListContainer>(Root(), At(20, 20, 250, 30, {{ListSpacing, 10}}));
  std::vector<CWidget*> items;
  for (int i = 0; i < 4; ++i) items.push_back(&AddButton(list, u"Tab"));
  Focus(*items[0]);
  Settle();
  const Rect view = list.GetLayer().GetBounds();
  const auto expect_whole = [&](int item, const std::string& how) {
    Settle();
    ASSERT_EQ(Focused(), items[item]) << how;
    const Rect bounds = items[item]->GetLayer().GetBounds();
    EXPECT_GE(bounds.left, view.left) << how;
    EXPECT_LE(bounds.right, view.right) << how;
  };

  ASSERT_GT(items[2]->GetLayer().GetBounds().right, view.right);
  // Item 2 spans 220 to 320 and the view ends at 250, so this point at 245 is on the part that
  // shows.
  Click(view.right - 5, view.top + 15);
  expect_whole(2, "a click at the right edge");
  // Item 1 now spans -80 to 20, so only its last 20 pixels show and the click at 5 lands on them.
  list.ScrollTo({-190, 0});
  ASSERT_LT(items[1]->GetLayer().GetBounds().left, view.left);
  Click(view.left + 5, view.top + 15);
  expect_whole(1, "a click at the left edge");
}

}  // namespace
}  // namespace gui
