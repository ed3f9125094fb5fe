/*
 * Tests the single-line and the wrapping edit box by typing into them and comparing the text being
 * edited, the stored value and the events. AddField creates a box and focuses it, which also takes
 * the focus from the box before it; several tests use that as the act of leaving a field.
 * TakeCommit empties the event list, so each check sees what has happened since the previous one.
 * Counters in the front end show whether a prompt or warning was raised.
 */
#include "gui/core/application.h"
#include "gui/input/on_screen_keyboard.h"
#include "gui/widgets/edit_box.h"
#include "gui/widgets/page_container.h"
#include "gui/widgets/wrap_edit_box.h"
#include "tests/gui/stub_keyboard.h"
#include "tests/gui/widget_fixture.h"

namespace gui {
namespace {

using enum PropertyId;
using enum NumericDisplay;
using namespace std::string_literals;
using tests::At;

// Signed values travel as unsigned 64-bit numbers in two's complement. Unsigned subtraction wraps
// by definition, so Minus(2) is 18446744073709551614.
constexpr uint64_t Minus(uint64_t magnitude) { return 0 - magnitude; }

class EditBoxes : public tests::WidgetTest {
 protected:
  // The focus moves as soon as the box exists, so calling this again makes the previous box handle
  // being left.
  template <typename Box = CEditBox>
  Box& AddField(ValueKind kind, ItemValue value, ItemList limits, bool commits_on_change = false) {
    auto& box = Add<Box>(page_, At(20, 20, 200, 450, {{CommitOnChange, commits_on_change}}),
                         {kind, std::move(value), std::move(limits), true});
    Focus(box);
    return box;
  }

  // The last since the last call.
  static ItemValue TakeCommit(const CWidget& box) {
    ItemValue value;
    // Exchanging the list for an empty one is what makes the next call start afresh. Without a
    // commit the result is an empty value.
    for (const ItemEvent& event : std::exchange(ItemOf(box).events, {})) {
      if (event.code == ItemEventCode::Commit) value = event.value;
    }
    return value;
  }

  CPageContainer& page_ = Add<CPageContainer>(Root(), At(0, 0, 1024, 768));
};

TEST_F(EditBoxes, NumbersAreJudgedByValueAndLoweredToTheirStep) {
  struct Case {
    ValueKind kind;
    NumberLimits limits;
    uint64_t start;
    std::u16string_view keys;
    std::u16string_view shown;
    ItemValue committed;  // Nothing for a refused entry.
  };
  // Limits are the minimum, the maximum, the step and the display. A step of 0, used in one case
  // below, rounds nothing.
  constexpr NumberLimits kPercent{0, 100, 5, UnsignedDecimal};
  constexpr NumberLimits kOffset{Minus(100), 100, 1, SignedDecimal};
  // The minimum is the smallest signed 64-bit number, written as a magnitude because its positive
  // counterpart does not fit the signed type.
  constexpr NumberLimits kWide{Minus(uint64_t{1} << 63), INT64_MAX, 7, SignedDecimal};
  constexpr NumberLimits kAll{0, UINT64_MAX, 2, UnsignedDecimal};
  // An entry is lowered to a step counted from the minimum: 13 becomes 10 in steps of 5, and with
  // 0xF6, which is -10 in eight bits, the steps are -10, -6, -2 and 2, so 0 becomes -2. Range is
  // judged before narrowing, since 261 cut to eight bits would be an acceptable 5. The long rows
  // of nines exceed the signed and the unsigned 64-bit range. In the last case adding 2 would
  // overflow, so the value stays.
  const Case cases[] = {
      {ValueKind::Unsigned8, kPercent, 20, u"1x3\r", u"10", 10},
      {ValueKind::Unsigned8, kPercent, 20, u"101\r", u"20", {}},
      {ValueKind::Unsigned8, kPercent, 20, u"261\r", u"20", {}},
      {ValueKind::Unsigned8, kPercent, 0, u"-", u"0", uint64_t{0}},
      {ValueKind::Signed8, kOffset, 0, u"50\r", u"50", 50},
      {ValueKind::Signed8, kOffset, 0, u"200\r", u"0", {}},
      {ValueKind::Signed8, kOffset, 0, u"--", u"-2", Minus(2)},
      {ValueKind::Signed8, {0xF6, 10, 4, SignedDecimal}, 2, u"0\r", u"-2", Minus(2)},
      {ValueKind::Unsigned16, {0, 5000, 1000, UnsignedDecimal}, 0, u"+", u"1000", 1000},
      {ValueKind::Unsigned8, {0, 255, 0, Hexadecimal}, 7, u"ag1F\r", u"A1", 0xA1},
      {ValueKind::Signed64, kWide, 6, u"9999999999999999999\r", u"6", {}},
      {ValueKind::Unsigned64, kAll, 6, u"99999999999999999999\r", u"6", {}},
      {ValueKind::Unsigned64, kAll, Minus(2), u"+", u"18446744073709551614", Minus(2)},
  };
  for (const Case& entry : cases) {
    SCOPED_TRACE(testing::PrintToString(std::u16string(entry.keys)));
    // Reset for each case, because a refused entry must prompt exactly once and an accepted one
    // not at all.
    front_end_.invalid_input_prompts = 0;
    auto& box = AddField(entry.kind, entry.start, entry.limits, true);
    Type(entry.keys);
    EXPECT_EQ(box.GetEditText(), entry.shown);
    EXPECT_EQ(TakeCommit(box), entry.committed);
    EXPECT_EQ(front_end_.invalid_input_prompts, entry.committed.IsEmpty() ? 1 : 0);
  }
}

TEST_F(EditBoxes, LeavingCommitsOnceAndOnlyWithCommitOnChange) {
  auto& next = AddButton(page_, u"Next", 10, 10);
  auto& patient = AddField(ValueKind::Text, u"old"s, TextLimits{2, 8});
  // A backspace first edits the existing text, giving "ol" and then "oler +". A character typed
  // first replaces the text instead, as "n" does below.
  Type(u"\ber +");
  // Binding the same value again must not throw away what is being typed.
  patient.Bind(u"old"s);  // A refresh of the page.
  Focus(next);
  EXPECT_EQ(patient.GetEditText(), u"oler +");
  EXPECT_EQ(TakeCommit(patient), ItemValue());

  auto& eager = AddField(ValueKind::Text, u"old"s, TextLimits{2, 8}, true);
  // One character is below the minimum of two, so the former text comes back and nothing is
  // committed.
  Type(u"n\r");
  EXPECT_EQ(eager.GetEditText(), u"old") << "too short";
  EXPECT_EQ(TakeCommit(eager), ItemValue());
  Type(u"new");
  Click(next.GetLayer());
  EXPECT_EQ(ItemOf(eager).events.size(), 4U) << "three keys and one commit";
  EXPECT_EQ(TakeCommit(eager), u"new"s);

  EditKeyState seen = EditKeyState::None;
  // The state is sampled inside the callback because it lasts only while the event is handled and
  // is None again once Type returns.
  ItemOf(eager).react = [&](ItemEvent&) { seen = GetGuiApplication().GetEditKeyState(); };
  Focus(eager);
  Type(u"-");
  EXPECT_EQ(seen, EditKeyState::Minus);
  EXPECT_EQ(GetGuiApplication().GetEditKeyState(), EditKeyState::None);
  ItemOf(eager).react = nullptr;

  // In the middle of a text the two keys are typed.
  Type(u"iqn-a+b\r");
  EXPECT_EQ(TakeCommit(eager), u"iqn-a+b"s);
}

TEST_F(EditBoxes, PasswordIsMaskedAndReportedKeyByKey) {
  auto& box = AddField(ValueKind::Password, u""s, TextLimits{0, 8});
  auto& next = AddButton(page_, u"Next");
  std::u16string heard;
  ItemOf(box).react = [&](ItemEvent& event) {
    // The item can veto a key by changing the character in the event. The box then leaves it out,
    // but `heard` still records the replacement.
    if (event.character == u'!') event.character = ItemEvent::kRefusedCharacter;
    if (event.character != 0) heard += event.character;
  };
  // The exclamation mark is refused and the plus is erased by the backspace, so "abcdefgh" fills
  // the limit of eight. The final "i" no longer fits and is not reported at all.
  Type(u"a!+\bbcdefghi");
  EXPECT_EQ(heard, u"a\u2000+\bbcdefgh");
  EXPECT_EQ(box.GetEditText(), u"abcdefgh");
  EXPECT_EQ(box.GetTextView().GetText(), u"********");

  // For an ordinary item, Enter in a password moves the focus on without a commit.
  Press(host::kEnter);
  EXPECT_EQ(Focused(), &next);
  EXPECT_EQ(TakeCommit(box), ItemValue());

  struct Account : tests::Item {
    bool WantsPasswordCommit() const override { return true; }
  } account;
  box.SetCallbackContext(&account);
  box.Bind(u"x"s);
  Focus(box);
  // Erasing the single character and pressing Enter must commit an empty text for an item that
  // asks for password commits.
  Type(u"\b\r");
  EXPECT_EQ(TakeCommit(box), u""s) << "not the former password";
}

TEST_F(EditBoxes, LongTextShowsItsEndAndOtherKeysGoToThePage) {
  auto& box = AddField(ValueKind::Text, u""s, TextLimits{0, 255});
  Type(std::u16string(60, u'm') + u"end");
  EXPECT_TRUE(box.GetTextView().GetText().ends_with(u"mend"));
  // The box is 200 wide, so the visible part of the 63 characters has to stay within that.
  EXPECT_LE(box.GetTextView().GetTextBox().GetTextWidth(), 200);
  Press(SCAN_ESC);
  EXPECT_EQ(ItemOf(page_).TakeCodes(), std::vector{ItemEventCode::Cancel});

  // The callback removes the box in the middle of its own key event. The first key must survive
  // that, and the second finds no box.
  ItemOf(box).react = [&](ItemEvent&) { page_.GetLayer().RemoveAllChildren(); };
  Type(u"xy");
  ExpectNoStalePixels();
}

TEST_F(EditBoxes, OnScreenKeyboardSuitsTheFieldAndPressingItCommitsNothing) {
  tests::StubKeyboard keyboard(firmware_);
  auto& box = AddField(ValueKind::Unsigned8, 7, NumberLimits{0, 255, 1, UnsignedDecimal}, true);
  Click(box.GetLayer());
  EXPECT_EQ(keyboard.layout, KeyboardLayout::Digits);
  Type(u"4");
  // Below the edit box, whose bottom edge is at 470, and on the keyboard. The box keeps its focus
  // and the pending 4, so the next digit makes 42.
  Click(400, 500);
  Type(u"2");
  EXPECT_TRUE(IsOnScreenKeyboardShown());
  EXPECT_EQ(TakeCommit(box), ItemValue());
  // Outside both the box and the keyboard, which counts as leaving: the keyboard closes and the
  // number is committed.
  Click(900, 100);
  EXPECT_FALSE(IsOnScreenKeyboardShown());
  EXPECT_EQ(TakeCommit(box), 42);
}

TEST_F(EditBoxes, WrappingBoxMovesItsCursorAndCommitsOnLeaving) {
  auto& box = AddField<CWrapEditBox>(ValueKind::Password, u"ab\ncd"s, TextLimits{0, 8});
  // The cursor starts before the "a", so left and up do nothing. Right and down take it behind the
  // "c", and the second down has no line to go to, so the X gives "ab\ncXd".
  for (const uint16_t key : {SCAN_LEFT, SCAN_UP, SCAN_RIGHT, SCAN_DOWN, SCAN_DOWN}) Press(key);
  Type(u"X");
  // Puts the cursor at the very start, where a backspace has nothing to delete. The click further
  // down puts it at the end, and the Z there is the eighth and last character allowed.
  Click(21, 30);
  Type(u"\bY");
  Click(100, 400);
  Type(u"Z!");
  EXPECT_EQ(box.GetEditText(), u"Yab\ncXdZ");
  EXPECT_EQ(box.GetValue(), u"ab\ncd"s);

  // Adding this field takes the focus from the first box, and that is when the first box stores
  // its text.
  auto& number =
      AddField<CWrapEditBox>(ValueKind::Unsigned16, 5, NumberLimits{0, 999, 1, UnsignedDecimal});
  EXPECT_EQ(box.GetValue(), u"Yab\ncXdZ"s);
  // The cursor is in front of the 5, so the digits make 125, and Tab leaves the field and stores
  // it.
  Type(u"12\t");
  EXPECT_EQ(number.GetValue(), 125);
}

TEST_F(EditBoxes, WrappingBoxUndoesOnlyAnInsertionThatMakesATenthLine) {
  auto& box = AddField<CWrapEditBox>(ValueKind::Password, u""s, TextLimits{0, 99});
  // The ninth Enter would begin a tenth line, so it is undone and warned about once.
  Type(u"1\r2\r3\r4\r5\r6\r7\r8\r9\r");
  EXPECT_EQ(box.GetEditText(), u"1\n2\n3\n4\n5\n6\n7\n8\n9");
  EXPECT_EQ(box.GetTextView().GetText(), box.GetEditText());
  EXPECT_EQ(front_end_.line_limit_warnings, 1);

  // Twelve line breaks make thirteen lines, more than may be typed. Moving and deleting are still
  // allowed and raise no warning, although twelve lines remain after the backspace.
  const std::u16string tall(12, u'\n');
  auto& bound = AddField<CWrapEditBox>(ValueKind::Password, tall, TextLimits{0, 99});
  for (const uint16_t key : {SCAN_LEFT, SCAN_RIGHT, SCAN_DOWN}) Press(key);
  Type(u"\b");
  EXPECT_EQ(bound.GetEditText(), tall.substr(1));
  EXPECT_EQ(front_end_.line_limit_warnings, 1);
}

TEST_F(EditBoxes, WrappingBoxKeepsItsLookUnderThePointer) {
  constexpr platform::Colour kFill = 0xFF102030;
  auto& box = Add<CWrapEditBox>(
      page_,
      At(20, 20, 200, 100, {{BoxFill, true}, {FillColour, kFill}, {FillColourHover, 0xFF405060}}),
      {ValueKind::Password, u"x"s, TextLimits{0, 8}, true});
  // The point lies inside the box, so it counts as hovered, yet the ordinary fill must be drawn
  // and not the hover colour.
  MovePointer(150, 90);
  Draw();
  EXPECT_TRUE(box.IsHovered());
  EXPECT_EQ(ColourAt(150, 90), kFill);
}

TEST_F(EditBoxes, WrappingBoxCommitsOnlyWhatMayBeTypedAndNeverNothing) {
  // A bound text longer than the limit is shown whole until it is edited. The first key then cuts
  // it to four characters and is itself refused, or the result would be "Xabc".
  auto& longer = AddField<CWrapEditBox>(ValueKind::Password, u"abcdefgh"s, TextLimits{0, 4});
  EXPECT_EQ(longer.GetTextView().GetText(), u"abcdefgh");
  Type(u"X");
  EXPECT_EQ(longer.GetEditText(), u"abcd");

  auto& emptied = AddField<CWrapEditBox>(ValueKind::Password, u"ab"s, TextLimits{0, 4});
  EXPECT_EQ(longer.GetValue(), u"abcd"s);
  for (const uint16_t key : {SCAN_RIGHT, SCAN_RIGHT}) Press(key);
  Type(u"\b\b");
  EXPECT_EQ(emptied.GetEditText(), u"");
  // Takes the focus from the emptied box. An empty text is not stored on leaving, so the former
  // value stays.
  AddField<CWrapEditBox>(ValueKind::Password, u""s, TextLimits{0, 4});
  EXPECT_EQ(emptied.GetValue(), u"ab"s);
}

}  // namespace
}  // namespace gui
