/*
 * Drives the text-mode controls and popups with statements parsed from a real form package, then
 * checks reported values, colours and scrolling on a host console. The fixture registers the
 * package, parses it into tables_ and hands out its records. Send feeds keys to an object, draws
 * it and flushes, after which the console can be inspected. Colour tests install their scheme
 * before they initialise a control, and expect each attribute as a background ORed with a
 * foreground. The last tests turn to the frame that owns controls, through MemoFrame, and to mouse
 * clicks, whose effects RecordingBrowser writes to a log.
 */
#include "engine/hooks/hook_row.h"
#include "engine/ifr/parser.h"
#include "engine/state.h"
#include "engine/variables/variable_cache.h"
#include "generated/forms/question_popups_package.h"
#include "generated/string_ids.h"
#include "tests/textui/text_screen.h"
#include "textui/colours.h"
#include "textui/controls/memo_control.h"
#include "textui/controls/selection_control.h"
#include "textui/controls/submenu_control.h"
#include "textui/input/input_action.h"
#include "textui/layout/frame_base.h"
#include "textui/layout/hot_clicks.h"
#include "textui/popups/popup_edit.h"
#include "textui/popups/popup_list.h"

// The classes as the page browser uses them: on the statements of a real form.
namespace textui {
namespace {

using engine::ControlRecord;

class ControlsTest : public TextScreenTest, engine::ParserHost {
 protected:
  // The values index page().controls, so their order has to follow the statements on the form's
  // last page.
  enum Statement { kName, kSpeed, kGreyed, kSuppressed };

  // The list has to be in the database before Find(handle) can return it, and the parse has to
  // fill tables_ before page(), Link() or Record() is used. The fixture itself is the parser's
  // host.
  ControlsTest() {
    const ByteSpan list = forms::question_popups::kPackageList;
    auto* database = Locate<EFI_HII_DATABASE_PROTOCOL>();
    EFI_HII_HANDLE handle = nullptr;
    database->NewPackageList(database,
                             reinterpret_cast<const EFI_HII_PACKAGE_LIST_HEADER*>(list.data()),
                             nullptr, &handle);
    const auto package = engine::FormPackage::Parse(firmware_.hii().Find(handle)->packages.front());
    // EXPECT and not ASSERT, because a fatal assertion returns a value and so cannot stand in a
    // constructor.
    EXPECT_EQ(engine::ParseFormSet(*package, {.host = *this, .handle = handle}, tables_),
              EFI_SUCCESS);
  }

  const engine::PageRecord& page() { return *tables_.pages.back(); }
  // The one statement of the form before: a link to the questions.
  const ControlRecord& Link() { return tables_.pages.at(tables_.pages.size() - 2)->controls.at(0); }
  const ControlRecord& Record(Statement statement) { return page().controls.at(statement); }

  // Drawing and flushing come once, after the last key, so the checks see the final state. An
  // empty list of keys is a plain redraw.
  static void Send(UiObject& object, std::initializer_list<host::Key> keys) {
    for (const host::Key& key : keys) {
      InputAction action{.kind = ActionKind::Key, .key = key.record};
      object.HandleAction(action);
    }
    object.Draw();
    FlushDirtyLines();
  }

 private:
  std::optional<std::u16string> GetName(EFI_HII_HANDLE /*handle*/, EFI_STRING_ID /*id*/) override {
    return std::nullopt;
  }
  // A complaint from the parser becomes a test failure. FAIL() returns from the function it stands
  // in, which works here because that returns void.
  void ReportUnrecoverableError(const char16_t* /*message*/) override { FAIL(); }

  engine::FormTables tables_;
};

TEST_F(ControlsTest, EditReportsItsTextAndEscTakesBackTheChanges) {
  std::vector<std::optional<std::u16string>> reports;
  {
    PopupEdit edit;
    // A copy, so that clearing the flag leaves the parsed record usable for the next Initialize.
    ControlRecord unusable = Record(kName);
    unusable.flags.usable = false;
    EXPECT_EQ(edit.Initialize(unusable), EFI_UNSUPPORTED);
    ASSERT_EQ(edit.Initialize(Record(kName)), EFI_SUCCESS);
    edit.SetText(u"abcd");
    edit.SetCallback([&](auto text) { reports.emplace_back(text); });

    // The field holds six characters: "abcd" takes e and f, and g is dropped. Enter reports
    // "abcdef", and the cursor then rests on the f.
    Send(edit, {u'e', u'f', u'g', host::kEnter});
    EXPECT_EQ(AttributeOf(u"Name"), 0x1F) << "a string's title loses its colours";
    EXPECT_EQ(console().At(edit.cursor().column, edit.cursor().row).character, u'f');
    // Two backspaces and an x make "abcdx"; Esc brings back the text last confirmed with Enter and
    // reports nullopt.
    Send(edit, {CHAR_BACKSPACE, CHAR_BACKSPACE, u'x', SCAN_ESC});
    EXPECT_EQ(edit.text(), u"abcdef");

    // Cell (0, 0) lies beside the popup, and a click there reports nullopt just as Esc does. That
    // is the third report.
    InputAction click_beside{.kind = ActionKind::Pointer,
                             .pointer = {0, 0, PointerEventKind::LeftClick}};
    edit.HandleAction(click_beside);
  }
  EXPECT_EQ(reports, (decltype(reports){u"abcdef", std::nullopt, std::nullopt}));
  // This check has to follow the inner block, whose end destroys the popup and so takes its frame
  // off the screen.
  EXPECT_EQ(Frame().width, 0U);
}

TEST_F(ControlsTest, EditLeavesNoCopyOfItsTextBehind) {
  // A text this short lies inside the object, where it can still be looked for afterwards.
  alignas(PopupEdit) char16_t memory[sizeof(PopupEdit) / sizeof(char16_t)] = {};
  const auto holds = [&](std::u16string_view text) {
    return std::u16string_view(memory, std::size(memory)).find(text) != std::u16string_view::npos;
  };
  // Placement new puts the object into a buffer the test owns, so the storage outlives the
  // explicit destructor call and can still be searched.
  auto* edit = new (memory) PopupEdit;
  edit->Initialize(Record(kName));
  edit->SetMasked(true);
  edit->SetText(u"secret");
  Send(*edit, {CHAR_BACKSPACE, u'!'});
  // Both the confirmed and the edited text must be found first, or the check after the destructor
  // would prove nothing. The search leaves out the first letter because merely clearing a string
  // may overwrite no more than its first character.
  ASSERT_TRUE(holds(u"ecret") && holds(u"ecre!"));

  edit->~PopupEdit();
  EXPECT_FALSE(holds(u"ecre"));
}

TEST_F(ControlsTest, OptionListPagesAndWraps) {
  PopupList list;
  ASSERT_EQ(list.Initialize(Record(kSpeed)), EFI_SUCCESS);
  int chosen = -1;
  list.SetCallback([&](const uint16_t* index) { chosen = index != nullptr ? *index : -1; });

  // Page Down moves by eighteen, from 0 to 18. The next one would reach 36 and stops at the last
  // option, 29.
  Send(list, {SCAN_PAGE_DOWN, host::kEnter});
  EXPECT_EQ(chosen, 18);
  EXPECT_TRUE(console().Contains(u"─ Speed ─"));
  Send(list, {SCAN_PAGE_DOWN});
  EXPECT_EQ(AttributeOf(u"29"), kHighlightAttribute);
  // Down wraps from 29 to 0 and then goes to 1; Page Up stops at 0 instead of wrapping.
  Send(list, {SCAN_DOWN, SCAN_DOWN, SCAN_PAGE_UP, host::kEnter});
  EXPECT_EQ(chosen, 0);
}

TEST_F(ControlsTest, OptionListStepsOnByOneAndJumpsToWhereAWholePageFollows) {
  UseNarrowConsole();
  PopupList list;
  ASSERT_EQ(list.Initialize(Record(kSpeed)), EFI_SUCCESS);
  // Thirty options, twelve of them in view: the last page begins at 18.
  const std::pair<size_t, size_t> selected_and_first[] = {
      {12, 1}, {15, 15}, {3, 3}, {18, 18}, {31, 18}, {0, 0}, {19, 8}, {4, 4}, {16, 5}, {20, 9},
  };
  // The rows build on each other. From a view of 0 to 11, option 12 is one step below, so the view
  // moves to 1. Option 15 is further off and becomes the top row, as twelve options still follow
  // from there. From 0 again, option 19 lies past 18, so the view ends on it and begins at 8.
  // Index 31 is beyond the list and leaves the last page in place.
  for (const auto& [selected, first] : selected_and_first) {
    list.Select(selected);
    list.Draw();
    EXPECT_EQ(list.first_visible(), first) << selected;
  }
}

TEST_F(ControlsTest, MemoFollowsItsConditionAndScrollsAsHelp) {
  MemoControl memo;
  memo.SetSize(12, 2);
  memo.Initialize(Record(kSuppressed));
  EXPECT_EQ(memo.Draw(), EFI_UNSUPPORTED);
  memo.Initialize(Record(kGreyed));
  Send(memo, {});
  // 0x78 is dark grey on light grey, the look of a greyed statement.
  EXPECT_EQ(AttributeOf(u"Greyed"), 0x78);

  memo.SetText(u"one\ntwo\nthree");
  // An ordinary memo ignores the scroll key, so "one" stays in the first row.
  Send(memo, {u'm'});
  EXPECT_EQ(console().Row(0), u"one");
  memo.SetFrameType(FrameType::Help);
  // Three lines in a height of two can scroll by one only; the second and third presses change
  // nothing.
  Send(memo, {u'm', u'm', u'm'});
  EXPECT_EQ(console().Row(0) + console().Row(1), u"twothree");
  Send(memo, {u'k'});
  EXPECT_EQ(console().Row(0), u"one");
}

// A link takes the scheme's control colours: "Press Enter" stands in them, and is lit with the
// focus.
TEST_F(ControlsTest, ALinkDrawsInTheControlColours) {
  // The scheme starts as a copy of the current one, so colours that are not set here keep their
  // usual values.
  ColourScheme scheme = CurrentColours();
  scheme.control_foreground = EFI_RED;
  scheme.control_background = EFI_BACKGROUND_CYAN;
  const ScopedColours colours(scheme);
  SubmenuControl link;
  ASSERT_EQ(link.Initialize(Link()), EFI_SUCCESS);
  EXPECT_EQ(link.attribute(), EFI_BACKGROUND_CYAN | EFI_RED);
  link.SetPosition(2, 0);
  link.SetSize(60, 1);
  link.SetStyle(SubmenuControl::Style::PressEnter);
  Send(link, {});
  EXPECT_EQ(AttributeOf(u"[Press Enter]"), EFI_BACKGROUND_CYAN | EFI_RED);
  EXPECT_EQ(AttributeOf(u"Questions"), EFI_BACKGROUND_BLUE | EFI_WHITE);

  ASSERT_EQ(link.SetFocus(true), EFI_SUCCESS);
  Send(link, {});
  EXPECT_EQ(AttributeOf(u"[Press Enter]"), EFI_BACKGROUND_CYAN | EFI_RED);
  // AttributeOf gives the colour of the first character it finds. The two searches together show
  // that the opening bracket keeps the control colours while the words after it are lit.
  EXPECT_EQ(AttributeOf(u"Press Enter]"), scheme.focused_background | scheme.focused_foreground);
}

// A one-of stands on the control background: its prompt and its value keep their own colours.
TEST_F(ControlsTest, ASelectionDrawsOnTheControlBackground) {
  ColourScheme scheme = CurrentColours();
  scheme.control_foreground = EFI_RED;
  scheme.control_background = EFI_BACKGROUND_CYAN;
  // Green differs from the control background on purpose: the value must be drawn on cyan, so this
  // setting must not show.
  scheme.value_background = EFI_BACKGROUND_GREEN;
  const ScopedColours colours(scheme);
  PopupSelectionControl speed;
  ASSERT_EQ(speed.Initialize(Record(kSpeed)), EFI_SUCCESS);
  EXPECT_EQ(speed.attribute(), EFI_BACKGROUND_CYAN | EFI_RED);
  speed.SetPosition(2, 0);
  speed.SetSize(60, 1);
  Send(speed, {});
  EXPECT_EQ(AttributeOf(u"Speed"), EFI_BACKGROUND_CYAN | scheme.prompt_foreground);
  EXPECT_EQ(AttributeOf(u"[0]"), EFI_BACKGROUND_CYAN | scheme.value_foreground);

  ASSERT_EQ(speed.SetFocus(true), EFI_SUCCESS);
  Send(speed, {});
  EXPECT_EQ(AttributeOf(u"Speed"), EFI_BACKGROUND_CYAN | scheme.focused_prompt_foreground);
  // Here the opening bracket is lit along with the value, unlike the one of a link.
  EXPECT_EQ(AttributeOf(u"[0]"), scheme.focused_background | scheme.focused_foreground);
}

// Shows every record as a memo, and notes the colours that each was made with.
class MemoFrame : public FrameBase {
 public:
  using FrameBase::controls_;
  using FrameBase::first_visible_;
  using FrameBase::FrameBase;
  using FrameBase::last_visible_;

  EFI_STATUS AddControl(const ControlRecord& record) override {
    // Noted while the frame is still filling itself, since the scheme may be a different one once
    // InitFrameByType has returned.
    colours = CurrentColours();
    return controls_.emplace_back(std::make_unique<MemoControl>())->Initialize(record);
  }

  ColourScheme colours;

 private:
  EFI_STATUS FrameFillPageControls(const engine::PageRecord& page) override {
    for (const ControlRecord& record : page.controls) TRY(AddControl(record));
    return EFI_SUCCESS;
  }
  Result<MemoControl*> FrameAddMemoControl() override { return Error(EFI_OUT_OF_RESOURCES); }
};

TEST_F(ControlsTest, FrameLendsItsBackgroundAndCountsOnlyVisibleControls) {
  MemoFrame frame({FrameType::Controls, {0, 0, 40, 6}, EFI_WHITE, EFI_BACKGROUND_GREEN});
  ASSERT_EQ(frame.InitFrameByType(page()), EFI_SUCCESS);
  // Black is zero, so the attribute equals the background alone. The next check shows that the
  // frame's green was lent only for the filling.
  EXPECT_EQ(frame.controls_[0]->attribute(), EFI_BACKGROUND_GREEN);
  EXPECT_EQ(CurrentColours().control_background, EFI_BACKGROUND_LIGHTGRAY);

  frame.AddLabelControl(StringId::Ok, StringId::Empty);
  // Five heights for the page's four statements and the label added above. Five rows fit and six
  // do not: 1 + 2 + 2 fills them, the suppressed nine count as nothing, and the range ends at
  // index 3.
  const size_t heights[] = {1, 2, 2, 9, 1};  // The fourth is suppressed.
  for (size_t i = 0; i < std::size(heights); ++i) frame.controls_.at(i)->SetSize(40, heights[i]);
  frame.ComputeVisibleRange(FrameBase::RangeEnd::Last);
  EXPECT_EQ(frame.last_visible_, 3U);
  frame.last_visible_ = 4;
  // Counting back from index 4 gives 1 + 0 + 2 + 2 = 5 rows, so the range begins at index 1.
  frame.ComputeVisibleRange(FrameBase::RangeEnd::First);
  EXPECT_EQ(frame.first_visible_, 1U);

  MemoFrame bar(Layout().frames[1]);
  ASSERT_EQ(bar.InitFrameByType(page()), EFI_SUCCESS);
  EXPECT_EQ(bar.controls_.at(0)->record().page, page().index);
  EXPECT_EQ(bar.colours.popup_foreground, EFI_LIGHTGRAY);
}

// Each command appends a word to the log, so one string comparison checks both which commands ran
// and in what order.
struct RecordingBrowser : BrowserCommands {
  bool HasOpenPage() const override { return has_page; }
  void GoToParentPage() override { log += "back "; }
  void SetExitResult(bool leave) override { log += leave ? "leave " : "stay "; }
  bool ConfirmReloadSetupValues() override { return false; }
  void ReloadSetupValues() override { log += "reload "; }
  bool SaveSetupValues(const PromptDescriptor& /*prompt*/) override { return true; }

  bool has_page = false;
  std::string log;
};

// A hook is a plain function and cannot capture the test's browser, so it reaches the same object
// through Resident.
void NoteDefaults(const engine::VariableCache& /*defaults*/, const PromptDescriptor* /*prompt*/) {
  Resident<RecordingBrowser>().log += "defaults ";
}
constexpr engine::HookRow kHooks[] = {engine::Row<engine::HOOK_LOAD_DEFAULTS, NoteDefaults>()};

TEST_F(ControlsTest, ClicksOnTheLegendDoWhatItsLinesSay) {
  engine::UseHookTable(kHooks);
  auto& browser = Resident<RecordingBrowser>();
  // Returns a status only because Open, used at the end of the test, runs a callable that gives
  // one.
  const auto click = [&](uint32_t row, PointerEventKind kind = PointerEventKind::LeftClick) {
    OnLegendClick(browser, {70, row, kind}, 16);
    return EFI_SUCCESS;
  };
  // Without an open page, eleven rows of clicks log just two words. The exchange then empties the
  // log for the second half.
  for (uint32_t row = 15; row < 26; ++row) click(row);
  EXPECT_EQ(std::exchange(browser.log, ""), "leave back ");
  EXPECT_TRUE(engine::State().values_saved);

  browser.has_page = true;
  click(21);
  click(22, PointerEventKind::DoubleClick);
  click(24, PointerEventKind::RightClick);
  OnControlsAreaClick(browser, {5, 5, PointerEventKind::LeftClick});
  OnControlsAreaClick(browser, {5, 5, PointerEventKind::RightClick});
  // Five clicks leave three words, so at least two of them do nothing.
  EXPECT_EQ(browser.log, "reload defaults stay ");

  // The help box waits for a key, so the click runs under Open, which lets the test look at the
  // screen and then press Enter.
  Open([&] { return click(20); });
  EXPECT_TRUE(console().Contains(u"│F1: General Help"));
  firmware_.Press(host::kEnter);
}

}  // namespace
}  // namespace textui
