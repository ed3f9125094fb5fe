/*
 * Takes setup from power-on through its tabs and pages, changes settings and a password, and
 * checks both what the screen shows and what is still there after a save and a reset. Other tests
 * take away the memory for a picture, a screen that can be painted or the pointer driver, and
 * expect the boot to go on. There launches records the loaders in the order they ran, so "AB"
 * stands for an ordinary boot that tried both.
 */
#include "base/services.h"
#include "board/variables/variable_overlay.h"
#include "frontend/dialogs/confirm_dialog.h"
#include "frontend/dialogs/list_popup.h"
#include "frontend/dialogs/progress_popup.h"
#include "gui/scene/layer.h"
#include "gui/scene/screen_manager.h"
#include "gui/scene/view.h"
#include "platform/firmware/variables.h"
#include "platform/graphics/bitmap.h"
#include "platform/runtime/panic.h"
#include "protocols/pointer_driver.h"
#include "protocols/post_manager.h"
#include "tests/support/setup_fixture.h"

namespace {

using MainRoad = tests::SetupTest;

// Its picture is more than any allocation may give, as a page's may be when the pool runs short.
class UnpaintableView : public gui::CView {
 public:
  explicit UnpaintableView(gui::CLayer& parent) : CView(parent) {
    // One past the largest side that a bitmap may have, so the picture is refused for its width,
    // however much memory is free.
    GetLayer().SetSize(platform::Bitmap::kMaxSide + 1, 8);
    GetLayer().SetRepaintFlag(true);
  }
};

struct ShortOfMemory {
  // GoogleTest makes it the end of the test's name, so it has to be unique and free of spaces.
  const char* name;
  std::vector<host::Key> keys_before;  // What opens the pop-up, if any.
  const char* shown;                   // What is on the screen when the picture goes missing.
};

class PicturesMissing : public tests::SetupTest,
                        public testing::WithParamInterface<ShortOfMemory> {};

// Setup ends as without saving, even with Enter pressed on a save question, and says why on the
// text console; the POST manager's own pop-ups are back, and the boot goes on without a reset.
TEST_P(PicturesMissing, EndSetupWithoutSavingSaySoAndBoot) {
  ASSERT_TRUE(EnterSetup());
  // This unsaved change gives the last check its meaning: fast_boot must still be 1 in the store
  // afterwards.
  ASSERT_TRUE(GoToTab("Boot") && Choose("Fast Boot", "Disabled"));
  for (const host::Key key : GetParam().keys_before) machine.Press(key);
  ASSERT_TRUE(machine.RunUntil([] { return Shows(GetParam().shown); }));

  gui::GetScreenManager().GetShownPage()->AddView<UnpaintableView>();
  machine.Press(host::kEnter);
  ASSERT_TRUE(machine.RunUntilShown(u"There is not enough memory to show setup"))
      << machine.console().Dump();
  // Setup is over, but nothing has booted yet: the console message waits for the Enter pressed
  // further down.
  EXPECT_FALSE(IsInSetup());
  EXPECT_TRUE(launches.empty());
  const auto* post = Locate<POST_MANAGER_PROTOCOL>();
  ASSERT_NE(post, nullptr);
  EXPECT_NE(post->ShowMessageBox, &frontend::GuiShowMessageBox);
  EXPECT_NE(post->ShowPostMenu, &frontend::GuiShowPostMenu);
  EXPECT_NE(post->ShowTextBox, &frontend::GuiShowTextBox);

  machine.Press(host::kEnter);
  // Waiting for a reset as well ends the wait at once when one comes, and the next line then names
  // the failure.
  ASSERT_TRUE(machine.RunUntil([this] { return launches.size() >= 2 || machine.DidReset(); }));
  EXPECT_FALSE(machine.DidReset());
  EXPECT_EQ(launches.substr(0, 2), "AB");
  EXPECT_EQ(StoredSetup().fast_boot, 1);
}

const ShortOfMemory kShortOfMemory[] = {
    {"OnAPage", {}, "Fast Boot"},
    {"InAPopup", {SCAN_F10}, "Save configuration and reset?"},
};
INSTANTIATE_TEST_SUITE_P(MainRoad, PicturesMissing, testing::ValuesIn(kShortOfMemory),
                         [](const auto& test) { return test.param.name; });

TEST_F(MainRoad, AChangeIsStoredOnlyByTheSaveAndOutlivesTheReset) {
  ASSERT_TRUE(EnterSetup());
  EXPECT_EQ(PageTitle(), "Main");
  SavePicture("main");
  ASSERT_TRUE(GoToTab("Boot"));
  SavePicture("boot");
  EXPECT_NE(FindRow("Next Boot After Power Loss"), nullptr);
  ASSERT_TRUE(Choose("Fast Boot", "Disabled"));
  EXPECT_EQ(ValueOf("Fast Boot"), "Disabled");
  // The row follows the value being edited, not the stored one: it is gone at once, while the
  // store still says 1.
  EXPECT_EQ(FindRow("Next Boot After Power Loss"), nullptr);
  EXPECT_EQ(StoredSetup().fast_boot, 1);
  ASSERT_TRUE(Activate("Boot Configuration"));
  machine.Press({SCAN_DOWN, host::kEnter});
  SavePicture("boot_configuration");
  // The first Esc closes what Enter opened, and the second leaves Boot Configuration for the Boot
  // tab.
  machine.Press({SCAN_ESC, SCAN_ESC});
  ASSERT_TRUE(GoToTab("Advanced"));
  SavePicture("advanced");

  machine.Press({SCAN_F10, host::kEnter});
  ASSERT_TRUE(machine.RunUntilReset());
  EXPECT_EQ(StoredSetup().fast_boot, 0);
  ASSERT_TRUE(EnterSetup());
  ASSERT_TRUE(GoToTab("Boot"));
  EXPECT_EQ(ValueOf("Fast Boot"), "Disabled");
}

TEST_F(MainRoad, ATypedNumberIsCheckedKeptToItsStepAndSaved) {
  const std::string frequency = "CPU Fixed Frequency (kHz)";
  ASSERT_TRUE(EnterSetup());
  ASSERT_TRUE(GoToTab("Tweaker"));
  ASSERT_TRUE(Activate("Voltage Regulator"));
  ASSERT_TRUE(Choose("CPU Switching Frequency", "Manual"));
  ASSERT_EQ(ValueOf(frequency), "300");

  // 510 is out of range, so it is refused and the row keeps 300.
  ASSERT_TRUE(Fill(frequency, "510"));
  EXPECT_TRUE(Shows("ERROR"));
  EXPECT_TRUE(Shows("Invalid Input Range"));
  machine.Press(host::kEnter);
  EXPECT_EQ(ValueOf(frequency), "300");

  // 380 is in range but not on a step, and it is taken down to 350.
  ASSERT_TRUE(Fill(frequency, "380"));
  EXPECT_EQ(ValueOf(frequency), "350");
  machine.Press({SCAN_F10, host::kEnter});
  ASSERT_TRUE(machine.RunUntilReset());
  ASSERT_TRUE(EnterSetup());
  ASSERT_TRUE(GoToTab("Tweaker"));
  ASSERT_TRUE(Activate("Voltage Regulator"));
  EXPECT_EQ(ValueOf(frequency), "350");
}

// The password is upper-cased, as it has to be typed at POST too.
TEST_F(MainRoad, APasswordRowOpensItsPageAndTheSavedPasswordGuardsTheNextEntry) {
  ASSERT_TRUE(EnterSetup());
  ASSERT_TRUE(GoToTab("Main"));
  ASSERT_TRUE(Activate("Security"));
  ASSERT_TRUE(Activate("Administrator Password"));
  EXPECT_TRUE(Shows("Create New Password"));
  EXPECT_FALSE(Shows("Enter Current Password"));
  machine.Type(u"abc");
  SavePicture("password_page");
  // Down leads to the second field, where the password is repeated.
  machine.Press(SCAN_DOWN);
  machine.Type(u"abc");
  ASSERT_TRUE(ClickText("Ok"));
  EXPECT_FALSE(Shows("Create New Password"));

  machine.Press({SCAN_F10, host::kEnter});
  ASSERT_TRUE(machine.RunUntilReset());
  PowerOnAndPress(SCAN_DELETE);
  ASSERT_TRUE(machine.RunUntilShown(u"Enter Password"));
  machine.Type(u"ABC\r");
  ASSERT_TRUE(WaitForSetup());
  ASSERT_TRUE(GoToTab("Main"));
  ASSERT_TRUE(Activate("Security"));
  ASSERT_TRUE(Activate("Administrator Password"));
  EXPECT_TRUE(Shows("Enter Current Password"));
}

// A screen whose picture cannot be had in memory: the text console says so, and the boot goes on.
TEST_F(MainRoad, WithoutMemoryForTheScreenDeleteSaysSoAndBoots) {
  // This is the only mode in the list, so there is no smaller one to fall back on.
  machine.display().SetModes({{1024, 16385}});
  PowerOnAndPress(SCAN_DELETE);
  ASSERT_TRUE(machine.RunUntilShown(u"There is not enough memory to show setup"))
      << machine.console().Dump();
  EXPECT_TRUE(launches.empty());
  machine.Press(host::kEnter);
  ASSERT_TRUE(machine.RunUntil([this] { return launches.size() >= 2; }));
  EXPECT_EQ(launches.substr(0, 2), "AB");
  EXPECT_FALSE(IsInSetup());
}

// A stop for want of memory cannot look its words up: they follow the language as it changes.
TEST_F(MainRoad, AStopForWantOfMemorySpeaksTheLanguageInUse) {
  // In this style the child process starts the test program anew and runs this test again up to
  // the death, so setup and its language are built afresh in it.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const char french[] = "fr-FR";
  // The span takes in the array's closing zero, six bytes in all, and is stored before setup
  // starts, so that setup comes up in French.
  machine.variables().Set(board::kChosenLanguage, platform::kStoredVariable,
                          ElementBytes(std::span(french)));
  ASSERT_TRUE(EnterSetup());
  // The text is matched as a regular expression against what the child writes to standard error,
  // so each full stop in it matches any character.
  EXPECT_DEATH(platform::PanicForWantOfMemory(),
               "Kesto Setup s'est arrêté : il ne reste plus assez de mémoire.\n"
               "Appuyez sur une touche pour redémarrer l'ordinateur.");

  ASSERT_TRUE(ClickText("Français") && ClickText("Deutsch"));
  EXPECT_DEATH(platform::PanicForWantOfMemory(),
               "Kesto Setup wurde angehalten: Es ist nicht mehr genug Speicher frei.\n"
               "Drücken Sie eine beliebige Taste, um den Computer neu zu starten.");
}

// Setup cannot be worked without a pointer, so the boot goes on.
TEST_F(MainRoad, WithoutAPointerDriverDeleteBoots) {
  machine.Run();
  // The driver has to be installed before it can be taken away, and Delete is pressed only after
  // that, so setup finds none.
  ASSERT_TRUE(machine.RunUntilLogged("stage wait-begins"));
  for (EFI_HANDLE handle : HandlesWith<POINTER_DRIVER_PROTOCOL>()) {
    void* driver = Locate<POINTER_DRIVER_PROTOCOL>();
    // UEFI removes an interface only when given the very pointer that was installed on the handle.
    ASSERT_EQ(Boot().UninstallProtocolInterface(handle, &POINTER_DRIVER_PROTOCOL::kGuid, driver),
              EFI_SUCCESS);
  }
  machine.Press(SCAN_DELETE);
  ASSERT_TRUE(machine.RunUntil([this] { return launches.size() >= 2; }));
  EXPECT_EQ(launches.substr(0, 2), "AB");
  EXPECT_FALSE(IsInSetup());
}

}  // namespace
