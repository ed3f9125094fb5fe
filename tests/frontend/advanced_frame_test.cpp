#include "frontend/pages/advanced_frame.h"

#include <algorithm>

#include "frontend/bridge/row_layouts.h"
#include "frontend/links.h"
#include "frontend/tree/layout_node.h"
#include "frontend/tree/shown_page.h"
#include "gui/scene/layer.h"
#include "gui/scene/root_view.h"
#include "gui/text/tooltip.h"
#include "gui/widgets/two_option_selector.h"
#include "tests/support/setup_fixture.h"
#include "uefi/simple_text_input_ex.h"

namespace {

using host::kEnter;

class AdvancedFrame : public tests::SetupTest {
 protected:
  static bool IsFrameShown() { return frontend::ShownPage() == frontend::AdvancedFrame(); }

  static std::u16string FocusedText() {
    const std::u16string* text = frontend::FocusedNode()->shown_value.AsText();
    return text != nullptr ? *text : u"";
  }

  void TabTo(const std::u16string& text) {
    for (int parts = 0; parts < 5 && FocusedText() != text; ++parts) machine.Press(u'\t');
    ASSERT_EQ(FocusedText(), text);
  }
};

struct CountedCapture : frontend::ScreenCaptureLink {
  explicit CountedCapture(int& counter) : count(counter) {}
  void OnPrintScreenKey() override { ++count; }
  int& count;
};

TEST_F(AdvancedFrame, AHotKeyActsOnceWhereverTheFocusIsAndNeverWithAModifier) {
  ASSERT_TRUE(EnterSetup());
  int captures = 0;
  frontend::Links().screen_capture = std::make_unique<CountedCapture>(captures);
  const auto expect_one_capture = [&](const char* where) {
    machine.Press(SCAN_F12);
    EXPECT_EQ(std::exchange(captures, 0), 1) << where;
  };
  expect_one_capture("on a row");
  machine.Press(kEnter);
  expect_one_capture("in a drop-down list");
  machine.Press({SCAN_ESC, u'\t'});
  expect_one_capture("in a bar");
  machine.Press(SCAN_F1);
  EXPECT_TRUE(Shows("Previous Values"));
  expect_one_capture("in a dialog");
  // The other keys belong to the frame.
  machine.Press({SCAN_F5, SCAN_F10});
  EXPECT_TRUE(Shows("Previous Values"));
  machine.Press(SCAN_ESC);

  machine.Press({host::Key(SCAN_F10).With(EFI_LEFT_SHIFT_PRESSED),
                 host::Key(SCAN_F12).With(EFI_RIGHT_CONTROL_PRESSED), SCAN_F8});
  EXPECT_TRUE(IsFrameShown());
  EXPECT_EQ(captures, 0);
}

TEST_F(AdvancedFrame, EscapeClimbsToTheTabAndThenAsksToQuit) {
  ASSERT_TRUE(EnterSetup() && GoToTab("Boot") && Activate("Boot Configuration"));
  machine.Press(SCAN_ESC);
  EXPECT_EQ(PageTitle(), "Boot");
  machine.Press(SCAN_ESC);
  EXPECT_TRUE(Shows("Quit without saving?"));
  ASSERT_TRUE(ClickText("Cancel"));
  EXPECT_EQ(FocusedPrompt(), "Boot Configuration");
}

TEST_F(AdvancedFrame, TheKeyboardReachesBothBarsAndComesBackToThePage) {
  ASSERT_TRUE(EnterSetup() && GoToTab("Boot"));
  TabTo(u"Last Modified");
  machine.Press({SCAN_RIGHT, SCAN_RIGHT, kEnter});
  EXPECT_TRUE(Shows("Search for more answers"));
  TabTo(u"English");
  EXPECT_FALSE(Shows("Search for more answers"));
  machine.Press({SCAN_LEFT, kEnter});
  EXPECT_TRUE(Shows("General Help"));
  machine.Press(kEnter);
  TabTo(u"Hot Keys");
  machine.Press(u'\t');
  EXPECT_EQ(FocusedPrompt(), "Fast Boot");
}

TEST_F(AdvancedFrame, ShowingItAgainLeavesTheFocusWhereItIs) {
  ASSERT_TRUE(EnterSetup() && GoToTab("Boot") && FocusRow("Boot Configuration"));
  frontend::ShowPage(*frontend::ShownPage(), nullptr);
  EXPECT_EQ(FocusedPrompt(), "Boot Configuration");
  TabTo(u"English");
  frontend::ShowPage(*frontend::ShownPage(), nullptr);
  EXPECT_EQ(FocusedText(), u"English");
}

TEST_F(AdvancedFrame, TheLanguageButtonTranslatesEverythingAndADiscardTakesItBack) {
  ASSERT_TRUE(EnterSetup());
  const auto stored = [&] {
    const Bytes code = machine.variables().Get({u"PlatformLang", kGlobalVariableGuid});
    return std::string(code.begin(), std::find(code.begin(), code.end(), 0));
  };
  machine.MovePointer(60, 78);
  EXPECT_EQ(gui::GetRootView().GetTooltip().GetTextView().GetText(),
            u"Select your preferred language");
  EXPECT_TRUE(gui::GetRootView().GetTooltip().GetLayer().GetVisible());
  ASSERT_TRUE(ClickText("English"));
  EXPECT_FALSE(gui::GetRootView().GetTooltip().GetLayer().GetVisible());
  machine.Click(900, 400);
  EXPECT_TRUE(IsFrameShown());

  ASSERT_TRUE(ClickText("English") && ClickText("Deutsch"));
  EXPECT_EQ(stored(), "de-DE");
  for (const char* text : {"Hardwaremonitor", "Erweitert", "Tastenkürzel", "Systemsprache",
                           "Wählen Sie die Sprache"}) {
    EXPECT_TRUE(Shows(text));
  }
  machine.RunFor(1'000);  // The clock shows the day's name from its next second on.
  const auto shows_any = [&](std::initializer_list<const char*> texts) {
    return std::any_of(texts.begin(), texts.end(), [&](const char* text) { return Shows(text); });
  };
  EXPECT_TRUE(
      shows_any({"Sonntag", "Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag"}));
  // The list opens on the language in use, so this chooses the next one.
  ASSERT_TRUE(ClickText("Deutsch"));
  machine.Press({SCAN_DOWN, kEnter});
  EXPECT_EQ(stored(), "es-ES");
  // The focus is back on the language's own row.
  machine.Press(u'-');
  EXPECT_TRUE(Shows("Wählen Sie die Sprache"));

  machine.Press({SCAN_F2, kEnter});
  EXPECT_EQ(stored(), "en-US");
  EXPECT_TRUE(Shows("Hardware Monitor"));
}

TEST_F(AdvancedFrame, APanelUnderThePointerFollowsALanguageSwitch) {
  ASSERT_TRUE(EnterSetup() && FocusRow("System Language"));
  // The pointer rests on the FAQ button while the keys choose Deutsch.
  machine.MovePointer(945, 746);
  ASSERT_TRUE(Shows("Search for more answers"));
  machine.Press({kEnter, SCAN_DOWN, SCAN_DOWN, SCAN_DOWN, SCAN_DOWN, SCAN_DOWN, kEnter});
  ASSERT_TRUE(Shows("Systemsprache"));
  EXPECT_TRUE(Shows("Weitere Antworten finden Sie auf der FAQ-Seite."));
  EXPECT_FALSE(Shows("Search for more answers"));

  // A hint written before the switch does not stay in the old language.
  machine.MovePointer(60, 78);
  const gui::CLayer& hint = gui::GetRootView().GetTooltip().GetLayer();
  ASSERT_TRUE(hint.GetVisible());
  machine.Press({kEnter, SCAN_DOWN, kEnter});
  ASSERT_TRUE(Shows("Idioma del sistema"));
  const std::u16string& hint_text = gui::GetRootView().GetTooltip().GetTextView().GetText();
  EXPECT_FALSE(hint.GetVisible() && hint_text == u"Wählen Sie Ihre Sprache");
}

TEST_F(AdvancedFrame, SwitchesSpeakTheLanguageOfThePages) {
  const auto sides = [](const std::string& prompt) {
    const frontend::LayoutNode* row = FindRow(prompt);
    const frontend::LayoutNode* answer =
        row != nullptr ? row->FindNodeById(frontend::RowNode::Answer) : nullptr;
    if (answer == nullptr || answer->type != frontend::LayoutType::TwoOptionSelector) {
      return std::u16string(u"(no switch)");
    }
    const auto* selector = answer->WidgetAs<gui::CTwoOptionSelector>();
    return selector->GetFirstText().GetText() + u"/" + selector->GetSecondText().GetText();
  };
  ASSERT_TRUE(EnterSetup());
  ASSERT_TRUE(GoToTab("Advanced") && Activate("CPU Configuration"));
  EXPECT_EQ(sides("L1 Stream Prefetcher"), u"On/Off");
  ASSERT_TRUE(ClickText("English") && ClickText("Deutsch"));
  EXPECT_EQ(sides("L1-Vorabruf"), u"Ein/Aus");
}

TEST_F(AdvancedFrame, TheDateEditorsButtonsSpeakTheLanguageOfThePages) {
  ASSERT_TRUE(EnterSetup());
  ASSERT_TRUE(ClickText("English") && ClickText("한국어"));
  ASSERT_TRUE(GoToTab("기본"));
  ASSERT_TRUE(Activate("시스템 날짜"));
  EXPECT_TRUE(Shows("설정"));
  EXPECT_TRUE(Shows("취소"));
  EXPECT_FALSE(Shows("Cancel"));
  machine.Press(SCAN_ESC);
}

TEST_F(AdvancedFrame, TheHardwareMonitorFollowsTheSensors) {
  ASSERT_TRUE(EnterSetup());
  const auto rail = [] {
    const std::vector<std::string> texts = VisibleTexts();
    return *++std::find(texts.begin(), texts.end(), "+12V");
  };
  ASSERT_TRUE(Shows("+12V"));
  const std::string first = rail();
  EXPECT_NEAR(std::stod(first), 12, 0.5);
  EXPECT_TRUE(machine.RunUntil([&] { return rail() != first; }));
}

// The board writes its readings in the language that NVRAM holds, the pages show theirs in the
// language that they were switched to: the two must not part.
TEST_F(AdvancedFrame, TheMonitorRowsKeepTheirReadingsThroughALanguageSwitch) {
  const auto reads = [this](const char* prompt) {
    return machine.RunUntil([prompt] { return ValueOf(prompt).find("°C") != std::string::npos; });
  };
  ASSERT_TRUE(EnterSetup());
  // A language that cannot be stored is not taken.
  ASSERT_TRUE(ClickText("English"));
  machine.calls().Fail(host::Call::SetVariable, EFI_OUT_OF_RESOURCES);
  ASSERT_TRUE(ClickText("Deutsch"));
  EXPECT_TRUE(Shows("English"));
  ASSERT_TRUE(GoToTab("Monitor"));
  EXPECT_TRUE(reads("CPU Temperature")) << ValueOf("CPU Temperature");

  ASSERT_TRUE(ClickText("English") && ClickText("Deutsch"));
  for (const char* tab : {"Übersicht", "Tuning", "Erweitert"}) {
    ASSERT_TRUE(GoToTab(tab));
    for (int row = 0; row < 30; ++row) machine.Press(SCAN_DOWN);
  }
  ASSERT_TRUE(GoToTab("Überwachung"));
  EXPECT_TRUE(reads("CPU-Temperatur")) << ValueOf("CPU-Temperatur");
}

TEST_F(AdvancedFrame, TheOwnerCanSwitchTheLogoOff) {
  const auto logo_shows = [&] { return (machine.display().Pixel(20, 28) & 0xFF00) > 0x8000; };
  ASSERT_TRUE(EnterSetup());
  EXPECT_TRUE(logo_shows());
  SetupVariable setup = StoredSetup();
  setup.hide_setup_logo = 1;
  machine.variables().Set(platform::kVariableOf<SetupVariable>, platform::kStoredVariable,
                          BytesOf(setup));
  ASSERT_TRUE(EnterSetup());
  EXPECT_FALSE(logo_shows());
}

}  // namespace
