#include "frontend/bridge/answers.h"

#include "base/services.h"
#include "engine/model/form_set_database.h"
#include "engine/storage/date_time.h"
#include "frontend/bridge/control_row.h"
#include "frontend/bridge/row_layouts.h"
#include "tests/support/setup_fixture.h"

namespace {

// Questions committed the way their widgets commit them.
class Answers : public tests::SetupTest {
 protected:
  static std::optional<engine::ControlRecord> FindControl(std::u16string_view prompt) {
    for (const Ref<engine::PageRecord>& page : engine::AllPages()) {
      for (const engine::ControlRecord& control : page->controls) {
        if (frontend::GetPromptText(control) == prompt) return control;
      }
    }
    return std::nullopt;
  }

  static void Commit(const engine::ControlRecord& control, gui::ItemValue value) {
    const Ref<frontend::LayoutNode> row = frontend::BuildControlRow(control, 600);
    frontend::LayoutNode& answer = *row->FindNodeById(frontend::RowNode::Answer);
    gui::ItemEvent event{.code = gui::ItemEventCode::Commit, .value = std::move(value)};
    answer.descriptor->OnEvent(answer, event);
  }

  static uint16_t ClockYear() {
    EFI_TIME now{};
    Runtime().GetTime(&now, nullptr);
    return now.Year;
  }
};

// A date kept in a variable is no setting of the clock.
TEST_F(Answers, OnlyADateOfTheClockSetsTheClock) {
  ASSERT_TRUE(EnterSetup());
  const uint16_t year = ClockYear();
  const EFI_TIME edited{.Year = 2031, .Month = 5, .Day = 6};
  struct Case {
    const char16_t* prompt;
    bool sets_clock;
  };
  for (const auto& [prompt, sets_clock] :
       {Case{u"Last Service Date", false}, Case{u"System Date", true}}) {
    SCOPED_TRACE(sets_clock ? "clock" : "variable");
    const auto control = FindControl(prompt);
    ASSERT_TRUE(control);
    Commit(*control, edited);
    const auto stored = engine::GetDateTimeValue(*control);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->Year, 2031);
    EXPECT_EQ(stored->Month, 5);
    EXPECT_EQ(stored->Day, 6);
    EXPECT_EQ(ClockYear(), sets_clock ? 2031 : year);
  }
}

}  // namespace
