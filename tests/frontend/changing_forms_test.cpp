#include "engine/model/form_set_database.h"
#include "frontend/bridge/control_row.h"
#include "generated/forms/card_settings.h"
#include "tests/support/card_driver.h"
#include "tests/support/setup_fixture.h"

namespace {

using forms::card_settings::QuestionId;
using host::kEnter;

class ChangingForms : public tests::SetupTest {
 protected:
  // As the engine has it now, whatever page is shown.
  static bool IsVlanReadOnly() {
    const auto page = engine::FindPageByFormSetGuid(forms::card_settings::kFormSetGuid,
                                                    Raw(forms::card_settings::FormId::Main));
    if (!page) return false;
    const auto vlan = engine::FindQuestion(*page, Raw(QuestionId::Vlan));
    return vlan && (*vlan)->flags.read_only;
  }

  tests::CardDriver card;
};

// A driver that publishes its forms again while the user types into one of its rows: the digits
// typed before and after it make one number, and the new forms are shown once it is entered.
TEST_F(ChangingForms, ANumberTypedWhileItsDriverRepublishesItsFormIsKeptWhole) {
  ASSERT_TRUE(EnterSetup());
  ASSERT_TRUE(GoToTab("Advanced") && Activate("Card Settings") && FocusRow("MTU"));
  machine.Type(u"90");
  card.LockVlan();
  machine.Type(u"00");
  EXPECT_FALSE(IsVlanReadOnly()) << "applied during the edit";
  EXPECT_EQ(ValueOf("MTU"), "9000");

  machine.Press(kEnter);
  EXPECT_TRUE(IsVlanReadOnly()) << "still waiting after the edit";
  const frontend::LayoutNode* vlan = FindRow("VLAN");
  ASSERT_NE(vlan, nullptr);
  EXPECT_TRUE(frontend::ControlRowOf(*vlan)->control.flags.read_only) << "the row shows it";
  EXPECT_EQ(ValueOf("MTU"), "9000");
  machine.Press(SCAN_F10);
  EXPECT_TRUE(Shows("MTU [1500]->[9000]"));
  machine.Press(kEnter);
  ASSERT_TRUE(machine.RunUntilReset());
  EXPECT_EQ(card.settings[u"Mtu"], u"2328");
}

struct OpenEditor {
  const char* name;
  const char* tab;
  const char* prompt;
  host::Key key_inside;  // One that leaves the editor open.
};

class EditorsHoldTheQueue : public ChangingForms, public testing::WithParamInterface<OpenEditor> {};

// Every way of changing a value holds the driver's change back until the editor is closed.
TEST_P(EditorsHoldTheQueue, ADriversChangeWaitsUntilTheEditorCloses) {
  const OpenEditor& editor = GetParam();
  ASSERT_TRUE(EnterSetup());
  ASSERT_TRUE(GoToTab(editor.tab) && Activate(editor.prompt));
  ASSERT_TRUE(Shows("Cancel") || Shows("Disabled")) << "the editor is open";
  card.LockVlan();
  machine.Press(editor.key_inside);
  EXPECT_FALSE(IsVlanReadOnly()) << "applied while the editor was open";
  machine.Press(SCAN_ESC);
  EXPECT_EQ(FocusedPrompt(), editor.prompt);
  EXPECT_TRUE(IsVlanReadOnly()) << "still waiting after the editor closed";
}

constexpr OpenEditor kEditors[] = {
    {"DatePopUp", "Main", "System Date", SCAN_RIGHT},
    {"ChoiceList", "Boot", "Fast Boot", SCAN_DOWN},
};
INSTANTIATE_TEST_SUITE_P(Editors, EditorsHoldTheQueue, testing::ValuesIn(kEditors),
                         [](const auto& test) { return test.param.name; });

}  // namespace
