#include <gtest/gtest.h>

#include "engine/hooks/hook_row.h"
#include "engine/model/control_value.h"
#include "engine/model/form_set_database.h"
#include "engine/model/loader.h"
#include "engine/state.h"
#include "engine/variables/defaults.h"
#include "engine/variables/question_value.h"
#include "engine/variables/variable_cache.h"
#include "frontend/text_browser/date_time_handlers.h"
#include "generated/forms/card_settings.h"
#include "generated/forms/text_pages.h"
#include "generated/forms/text_pages_package.h"
#include "platform/text/strings.h"
#include "tests/host_machine/machine.h"
#include "tests/support/card_driver.h"
#include "textui/browser/application.h"
#include "textui/screen/screen.h"

namespace {

using forms::text_pages::FormId;
using forms::text_pages::QuestionId;
using host::kEnter;

// The driver never starts the text page browser, so the loop that drives it is the test's.
void RunBrowser(textui::Application& application) {
  while (!application.exit_result()) {
    application.CurrentPage()->Draw();
    textui::FlushDirtyLines();
    textui::InputActionObject& source = application.action_source();
    while (IsError(source.GetNextAction())) {
    }
    if (IsError(application.CurrentPage()->HandleAction(source.action())))
      application.HandleAction(source.action());
    source.ClearAction();
  }
}

class TextBrowserTest : public testing::Test {
 protected:
  TextBrowserTest() {
    EXPECT_EQ(machine.LoadDrivers(), EFI_SUCCESS);
    for (const auto& variable : forms::text_pages::kVariables) {
      machine.variables().Set({variable.name, variable.guid}, variable.attributes,
                              variable.standard_defaults);
    }
    auto* database = Locate<EFI_HII_DATABASE_PROTOCOL>();
    EFI_HII_HANDLE handle = nullptr;
    database->NewPackageList(
        database,
        reinterpret_cast<const EFI_HII_PACKAGE_LIST_HEADER*>(forms::text_pages::kPackageList),
        nullptr, &handle);

    engine::State().post_state = PostState::Setup;
    textui::AllocateScreenBuffers();
    textui::SetTextModeToScreenSize();
    EXPECT_EQ(engine::LoadFormSetDatabase(), EFI_SUCCESS);
    EXPECT_EQ(engine::InitDefaultCaches(), EFI_SUCCESS);
    EXPECT_EQ(engine::LoadVariableCache(), EFI_SUCCESS);
  }

  void Open(engine::PageIndex page = Page(FormId::Top)) {
    textui::RegisterApplication(std::make_unique<textui::Application>());
    ASSERT_TRUE(textui::RunningApplication()->SwitchTo(page));
    machine.Start([] { RunBrowser(*textui::RunningApplication()); });
  }

  static engine::PageIndex Page(FormId id) {
    return engine::FindPageByFormSetGuid(forms::text_pages::kFormSetGuid, Raw(id)).value_or(0);
  }
  static engine::ControlRecord Question(QuestionId id) {
    return *engine::FindQuestion(Page(FormId::Top), Raw(id)).value();
  }

  static Bytes Cached(QuestionId id) {
    const engine::ControlRecord question = Question(id);
    Bytes value(engine::GetStorageWidth(question));
    engine::GetQuestionValue(question.variable, question.offset, value);
    return value;
  }

  static uint16_t Focused() {
    const textui::Control* control =
        textui::RunningApplication()->CurrentPage()->controls_frame().FocusedControl();
    return control != nullptr ? control->record().question_id : 0;
  }

  void MoveTo(QuestionId id) {
    for (int steps = 0; steps < 12 && Focused() != Raw(id); ++steps) machine.Press(SCAN_DOWN);
    ASSERT_EQ(Focused(), Raw(id));
  }

  void Enter(std::u16string_view text) {
    machine.Type(text);
    machine.Press(kEnter);
  }

  testing::AssertionResult Shows(std::u16string_view text) {
    return testing::AssertionResult(machine.console().Contains(text)) << machine.console().Dump();
  }

  void Dismiss(std::u16string_view message) {
    EXPECT_TRUE(Shows(message));
    machine.Press(kEnter);
  }

  host::Machine machine;
};

TEST_F(TextBrowserTest, ChoicesChangeByListAndByKeyInTheirFullWidth) {
  // No option, though its low half is that of all three.
  const engine::ControlRecord mode = Question(QuestionId::Mode);
  engine::SetQuestionNumber(mode.variable, mode.offset, 4, 0x70001);
  Open();
  EXPECT_TRUE(Shows(u"Chooses the mode."));
  EXPECT_EQ(Cached(QuestionId::Mode), (Bytes{1, 0, 1, 0}));

  machine.Press({kEnter, SCAN_DOWN, SCAN_DOWN, SCAN_ESC});
  EXPECT_TRUE(Shows(u"[Slow]"));
  machine.Press({kEnter, SCAN_DOWN, kEnter});
  EXPECT_TRUE(Shows(u"[Fast]"));
  machine.Press({u'+', u'+', u'-'});
  EXPECT_EQ(Cached(QuestionId::Mode), (Bytes{1, 0, 3, 0}));

  MoveTo(QuestionId::Order);
  machine.Press({kEnter, u'-', u'-', kEnter});
  EXPECT_EQ(Cached(QuestionId::Order), (Bytes{2, 3, 1}));
}

TEST_F(TextBrowserTest, NumberIsSkippedWhileGreyAndCheckedBeforeItIsNarrowed) {
  Open();
  machine.Press({SCAN_DOWN, SCAN_DOWN});
  EXPECT_EQ(Focused(), Raw(QuestionId::Name));
  machine.Press({SCAN_UP, u'+', SCAN_DOWN});
  ASSERT_EQ(Focused(), Raw(QuestionId::Trim));

  Enter(u"300");
  Dismiss(u"Invalid Input Range");
  EXPECT_EQ(Cached(QuestionId::Trim), Bytes{0});
  machine.Press(u'-');
  EXPECT_EQ(Cached(QuestionId::Trim), Bytes{0xFB});
  machine.Press({u'7', SCAN_ESC});
  EXPECT_TRUE(Shows(u"-5"));
  Enter(u"98");
  machine.Press(u'+');
  EXPECT_EQ(Cached(QuestionId::Trim), Bytes{98});
}

TEST_F(TextBrowserTest, TextsAreStoredPaddedAndAPasswordGuardsItself) {
  Open();
  MoveTo(QuestionId::Name);
  machine.Press(kEnter);
  EXPECT_TRUE(Shows(u"┌─Name─")) << "the title is the question's own prompt";
  Enter(u"x");
  Dismiss(u"Invalid Input Range");
  machine.Press(kEnter);
  Enter(u"ab");
  EXPECT_EQ(Cached(QuestionId::Name), (Bytes{'a', 0, 'b', 0, 0, 0, 0, 0, 0, 0, 0, 0}));

  MoveTo(QuestionId::Secret);
  const Bytes none = Cached(QuestionId::Secret);
  machine.Press(kEnter);
  Enter(u"key");
  Enter(u"kay");
  Dismiss(u"Invalid Password");
  EXPECT_EQ(Cached(QuestionId::Secret), none);

  machine.Press(kEnter);
  Enter(u"key");
  Enter(u"key");
  EXPECT_NE(Cached(QuestionId::Secret), none);

  machine.Press(kEnter);
  Enter(u"kay");
  Dismiss(u"Invalid Password");
  machine.Press(kEnter);
  Enter(u"key");
  Enter(u"");
  Dismiss(u"Clear Old Password");
  EXPECT_EQ(Cached(QuestionId::Secret), none);
}

TEST_F(TextBrowserTest, DateAndTimeChangeFieldByField) {
  Open();
  EXPECT_TRUE(Shows(u"[Wednesday 01/31/2024]"));
  MoveTo(QuestionId::Day);
  machine.Press({kEnter, u'+', kEnter, u'-'});
  MoveTo(QuestionId::Hour);
  machine.Press({u'+', kEnter, u'7', kEnter});
  EXPECT_TRUE(Shows(u"[Sunday 01/01/2023]"));
  EXPECT_TRUE(Shows(u"[00:59:00]")) << "97 minutes are refused";
}

struct ClockStep {
  EFI_TIME before;
  std::initializer_list<host::Key> keys;
  EFI_TIME after;
};

// The clock refuses days that its month lacks, and years outside 1998 to 2097.
TEST_F(TextBrowserTest, ASteppedDayFitsItsMonthAndARefusedDateStaysAsItWas) {
  const ClockStep steps[] = {
      {{2023, 2, 1}, {kEnter, u'-'}, {2023, 2, 28}},
      {{2024, 2, 1}, {kEnter, u'-'}, {2024, 2, 29}},
      {{2024, 4, 1}, {kEnter, u'-'}, {2024, 4, 30}},
      {{2023, 2, 28}, {kEnter, u'+'}, {2023, 2, 1}},
      {{2097, 3, 31}, {kEnter, kEnter, u'+'}, {2097, 3, 31}},
      {{1998, 3, 31}, {kEnter, kEnter, u'-'}, {1998, 3, 31}},
  };
  Open();
  for (const auto& [before, keys, after] : steps) {
    EFI_TIME time = before;
    time.Hour = 12;
    time.TimeZone = EFI_UNSPECIFIED_TIMEZONE;
    ASSERT_EQ(Runtime().SetTime(&time), EFI_SUCCESS);
    MoveTo(QuestionId::Clock);
    machine.Press(keys);
    ASSERT_EQ(Runtime().GetTime(&time, nullptr), EFI_SUCCESS);
    EXPECT_EQ(std::tuple(time.Year, time.Month, time.Day),
              std::tuple(after.Year, after.Month, after.Day))
        << before.Year << "/" << int{before.Month} << "/" << int{before.Day};
    machine.Press(SCAN_UP);
  }
}

TEST_F(TextBrowserTest, FrontEndsHandlersReplaceTheBuiltInOnes) {
  frontend::PatchDateTimeControlHandlers();
  Open();
  EXPECT_FALSE(Shows(u"Trim")) << "a number is no longer drawn";
  const Bytes date = Cached(QuestionId::Day);
  MoveTo(QuestionId::Day);
  machine.Press({u'0', u'5'});
  EXPECT_TRUE(Shows(u"[Wednesday 05/31/2024]"));
  machine.Press(kEnter);
  EXPECT_TRUE(Shows(u"[Wednesday 01/31/2024]")) << "the date's typed digits are never stored";
  EXPECT_EQ(Cached(QuestionId::Day), date);
  machine.Press(u'+');
  EXPECT_TRUE(Shows(u"[Monday 01/01/2024] ")) << "stepping the day stores the date, drawn whole";

  MoveTo(QuestionId::Hour);
  machine.Press({u'+', kEnter, u'1', u'5'});
  EXPECT_TRUE(Shows(u"[22:15:00]"));
  machine.Press(kEnter);
  EXPECT_TRUE(Shows(u"[22:15:00]")) << "the time's typed digits are stored when the field is left";
}

TEST_F(TextBrowserTest, LongPageScrollsAndIsNotLeftWhileInconsistent) {
  Open();
  machine.Press({SCAN_END, kEnter});
  ASSERT_EQ(Focused(), Raw(QuestionId::Count));
  EXPECT_FALSE(Shows(u"Last"));
  machine.Press(SCAN_UP);
  EXPECT_EQ(Focused(), Raw(QuestionId::Last));
  EXPECT_TRUE(Shows(u"Second block"));
  EXPECT_FALSE(Shows(u"Count"));

  machine.Press(SCAN_HOME);
  Enter(u"9");
  machine.Press(SCAN_ESC);
  Dismiss(u"Too many");
  EXPECT_EQ(engine::Selection().current_page, Page(FormId::Long));
  machine.Press({u'-', SCAN_ESC});
  EXPECT_EQ(engine::Selection().current_page, Page(FormId::Top));
}

// A driver that publishes its forms again while a number of its page is typed: the page waits for
// the number to be entered, and then shows the new forms.
TEST_F(TextBrowserTest, ANumberTypedWhileItsDriverRepublishesItsFormIsKeptWhole) {
  namespace card_forms = forms::card_settings;
  tests::CardDriver card;
  engine::ApplyPackageNotifications();
  const auto card_page =
      engine::FindPageByFormSetGuid(card_forms::kFormSetGuid, Raw(card_forms::FormId::Main));
  ASSERT_TRUE(card_page);
  const auto is_vlan_read_only = [&] {
    return (*engine::FindQuestion(*card_page, Raw(card_forms::QuestionId::Vlan)))->flags.read_only;
  };
  Open(*card_page);
  EXPECT_TRUE(Shows(u"1500"));
  machine.Type(u"90");
  card.LockVlan();
  machine.Type(u"00");
  EXPECT_FALSE(is_vlan_read_only()) << "applied during the edit";
  machine.Press(kEnter);
  EXPECT_TRUE(is_vlan_read_only()) << "still waiting after the edit";
  EXPECT_TRUE(Shows(u"9000"));
  const engine::ControlRecord mtu =
      **engine::FindQuestion(*card_page, Raw(card_forms::QuestionId::Mtu));
  Bytes value(engine::GetStorageWidth(mtu));
  engine::GetQuestionValue(mtu.variable, mtu.offset, value);
  EXPECT_EQ(value, (Bytes{0x28, 0x23}));
}

}  // namespace
