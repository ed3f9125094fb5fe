/*
 * Drives the date and time controls and the clock panel with keys, clicks and simulated time, then
 * checks their texts and the events their items recorded. Open adds a control to the page, focuses
 * it and presses Enter, which starts editing; a completed edit then leaves three events in order:
 * opened, committed value, closed. The clock tests set the firmware's clock and make it fail, so
 * they depend on RunFor to let the panel read it.
 */
#include "base/calendar.h"
#include "base/services.h"
#include "gui/widgets/clock_panel.h"
#include "gui/widgets/date_control.h"
#include "gui/widgets/page_container.h"
#include "gui/widgets/time_control.h"
#include "gui/widgets/value_text.h"
#include "tests/gui/widget_fixture.h"

namespace gui {
namespace {

using enum PropertyId;
using Code = ItemEventCode;
using Codes = std::vector<Code>;
using tests::At;

// Usable at compile time, which the assertions below need.
constexpr EFI_TIME Moment(uint16_t year, uint8_t month, uint8_t day, uint8_t hour = 0,
                          uint8_t minute = 0, uint8_t second = 0) {
  return {year, month, day, hour, minute, second, 0, 0, EFI_UNSPECIFIED_TIMEZONE, 0, 0};
}

// Sunday counts as 0, so 2 is a Tuesday and 1 a Monday. The dates straddle the century rule: 2000
// is a leap year and 2100 is not. A date of zeros must still give a result that is not negative.
static_assert(DayOfWeek(Moment(2000, 2, 29)) == 2 && DayOfWeek(Moment(2100, 3, 1)) == 1 &&
              DayOfWeek(Moment(0, 0, 0)) >= 0);

class DateAndTime : public tests::WidgetTest {
 protected:
  template <typename Control>
  Control& Open(ValueKind kind, const EFI_TIME& moment) {
    auto& control = Add<Control>(page_, At(100, 100, 180, 30), {kind, moment, {}, true});
    Focus(control);
    Press(host::kEnter);
    return control;
  }

  // What the arrow keys, spelled <, >, ^ and v, and then Enter commit.
  template <typename Control>
  std::u16string Edited(ValueKind kind, const EFI_TIME& moment, std::string_view arrows) {
    // A reference to the item's own list, so events caused by the key presses below show up in it.
    const auto& events = ItemOf(Open<Control>(kind, moment)).events;
    for (const char c : arrows) {
      Press(c == '<' ? SCAN_LEFT : c == '>' ? SCAN_RIGHT : c == '^' ? SCAN_UP : SCAN_DOWN);
    }
    Press(host::kEnter);
    EXPECT_EQ(events.at(0).value, kEditorOpened);
    EXPECT_EQ(events.at(2).value, kEditorClosed);
    return ValueToText(events.at(1).value, kind);
  }

  // Initialised after the base class is constructed, so Root() already exists.
  CPageContainer& page_ = Add<CPageContainer>(Root(), At(0, 0, 1024, 768));
};

TEST_F(DateAndTime, StepsWrapAndNeverMakeADateThatDoesNotExist) {
  // Editing starts on the day, then come month and year, and the selection wraps at both ends. A
  // step wraps within its field without carrying, and the day is lowered if the new month or year
  // is too short: "<^" goes from the day back to the year, 2024 becomes 2025, and the 29th becomes
  // the 28th. In the last row the year steps down from 1990 to 2100 before the day goes from 5 to
  // 6.
  for (const auto& [start, arrows, expected] : {std::tuple{Moment(2023, 2, 28), "^", u"02/01/2023"},
                                                {Moment(2000, 2, 1), "v", u"02/29/2000"},
                                                {Moment(2100, 2, 28), "^", u"02/01/2100"},
                                                {Moment(2023, 12, 31), ">^", u"01/31/2023"},
                                                {Moment(2023, 3, 31), ">^", u"04/30/2023"},
                                                {Moment(2024, 2, 29), "<^", u"02/28/2025"},
                                                {Moment(1990, 5, 5), ">>v>^", u"05/06/2100"}}) {
    EXPECT_EQ(Edited<CDateControl>(ValueKind::Date, start, arrows), expected);
  }
  // Fields do not carry into each other, or the minute wrapping from 59 to 0 would have raised the
  // hour to 1.
  EXPECT_EQ(Edited<CTimeControl>(ValueKind::Time, Moment(2024, 1, 1, 23, 59, 59), "^>^>^"),
            u"00:00:00");
  EXPECT_EQ(Edited<CTimeControl>(ValueKind::Time, Moment(2024, 1, 1), "v>v>v"), u"23:59:59");
}

// Values outside the normal range are cut or padded, not refused: the year 65535 loses its last
// digit and the minute 200 is shown as it is.
TEST_F(DateAndTime, FieldsHaveRoomForFourCharacters) {
  const auto& date = Open<CDateControl>(ValueKind::Date, Moment(65535, 2, 3));
  EXPECT_EQ(date.GetFieldView(0).GetText(), u" 03 ");
  EXPECT_EQ(date.GetFieldView(2).GetText(), u"6553");
  const auto& time = Open<CTimeControl>(ValueKind::Time, Moment(2024, 1, 1, 7, 200, 9));
  EXPECT_EQ(time.GetFieldView(1).GetText(), u" 200");
  EXPECT_EQ(time.GetFieldView(2).GetText(), u"09");
}

TEST_F(DateAndTime, PopupWorksByPointerAndClosesWithoutSetting) {
  auto& control = Open<CDateControl>(ValueKind::Date, Moment(2024, 6, 15));
  const platform::Rect month = control.GetFieldView(1).GetLayer().GetBounds();
  // Positions are derived from the month field, so the clicks follow the popup's layout.
  const int buttons_y = month.bottom + month.Height() + 5;
  // Above the month raises it from 6 to 7, on the month changes nothing, and below the field to
  // its left lowers the day from 15 to 14. The last click takes the result.
  Click(month.left + 5, month.top - 5);
  Click(month.left + 5, month.top + 5);
  Click(month.left - 5, month.bottom + 5);
  Click(110, buttons_y);
  EXPECT_EQ(ItemOf(control).events.at(1).value, Moment(2024, 7, 14));

  const std::pair<std::function<void()>, Codes> closers[] = {
      {[&] { Press(SCAN_ESC); }, {Code::Tick}},
      {[&] { Click(600, 600); }, {Code::Tick}},
      {[&] { Click(250, buttons_y); }, {Code::Commit, Code::Tick}}};
  // The step up leaves a pending change to be discarded. The events are cleared after it, so only
  // those caused by closing are compared.
  for (const auto& [close, codes] : closers) {
    Press(host::kEnter);
    Press(SCAN_UP);
    ItemOf(control).events.clear();
    close();
    EXPECT_EQ(ItemOf(control).TakeCodes(), codes);
    EXPECT_EQ(control.GetValue(), Moment(2024, 7, 14));
    // The height that Open gave the control, which shows that closing takes the popup's space
    // back.
    EXPECT_EQ(control.GetLayer().GetHeight(), 30);
  }
  ExpectNoStalePixels();

  // Without a value there is nothing to edit, so Enter must not start the editor.
  control.Bind({});
  Press(host::kEnter);
  EXPECT_FALSE(control.IsEditing());
}

// Walks the layers depth first, parents before children. Layers with another kind of view add no
// text, but their children are still visited.
void CollectTexts(const CLayer& layer, std::vector<std::u16string>& texts) {
  if (const CTextView* text = ViewOf<CTextView>(&layer)) texts.push_back(text->GetText());
  for (const CLayer& child : layer.Children()) CollectTexts(child, texts);
}

// The buttons speak the language of the pages, as their front end gives it.
TEST_F(DateAndTime, PopupButtonsTakeTheirTextsFromTheFrontEnd) {
  for (const bool date : {true, false}) {
    SCOPED_TRACE(date);
    // The cast gives both branches a common base type, without which the conditional expression
    // could not mix two control types.
    CMomentControl& control =
        date
            ? static_cast<CMomentControl&>(Open<CDateControl>(ValueKind::Date, Moment(2024, 6, 15)))
            : Open<CTimeControl>(ValueKind::Time, Moment(2024, 6, 15, 8));
    std::vector<std::u16string> texts;
    CollectTexts(control.GetLayer(), texts);
    EXPECT_NE(std::find(texts.begin(), texts.end(), u"Take"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), u"Drop"), texts.end());
    // The absence of this word shows that the control does not fall back on a wording of its own.
    EXPECT_EQ(std::find(texts.begin(), texts.end(), u"Set"), texts.end());
    Press(SCAN_ESC);
  }
}

TEST_F(DateAndTime, ClockFollowsTheRealTimeClockUntilItIsRemoved) {
  auto& clock = Add<CClockPanel>(page_, At(0, 0, 170, 40), {.focusable = true});
  Focus(clock);
  EFI_TIME now = Moment(2000, 1, 1, 13, 5);
  ASSERT_EQ(Runtime().SetTime(&now), EFI_SUCCESS);
  RunFor(200);
  // From here on readings fail, and the panel must go on showing the last good one.
  firmware_.calls().FailAlways(host::Call::GetTime, EFI_DEVICE_ERROR);
  RunFor(200);
  EXPECT_EQ(clock.GetDateText(), u"01/01/2000");
  EXPECT_EQ(clock.GetTimeText(), u"13:05");
  EXPECT_EQ(clock.GetWeekdayText(), u"Saturday");

  // Hovering alone reports nothing, while a click and Enter each commit once.
  MovePointer(160, 20);
  EXPECT_TRUE(ItemOf(clock).events.empty());
  Click(160, 20);
  Press(host::kEnter);
  EXPECT_EQ(ItemOf(clock).TakeCodes(), (Codes{Code::Commit, Code::Commit}));

  // Destroys the clock, so `clock` must not be used after this. An unchanged count of readings
  // shows that its periodic work has ended too.
  page_.GetLayer().RemoveAllChildren();
  const auto readings = firmware_.calls().Count(host::Call::GetTime);
  RunFor(300);
  EXPECT_EQ(firmware_.calls().Count(host::Call::GetTime), readings);
}

TEST_F(DateAndTime, ClockShowsTheIconThatItsPropertiesNameLast) {
  AddImage(7, tests::SolidBmp(2, 2, 0xFF00FF00));
  AddImage(8, tests::SolidBmp(2, 2, 0xFF0000FF));
  // The order of the list decides, not the focus: the panel is never focused here, yet the second
  // icon is shown when it is named last.
  const std::pair<PropertyList, platform::Colour> cases[] = {
      {{{IconId, 7}, {IconIdFocused, 8}}, 0xFF0000FF},
      {{{IconIdFocused, 8}, {IconId, 7}}, 0xFF00FF00}};
  for (const auto& [icons, colour] : cases) {
    page_.GetLayer().RemoveAllChildren();
    Add<CClockPanel>(page_, At(0, 0, 170, 40, icons));
    Draw();
    EXPECT_EQ(ColourAt(160, 20), colour);
  }
}

}  // namespace
}  // namespace gui
