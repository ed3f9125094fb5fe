/*
 * Drives keys, pointer and timers through the simulated devices and compares the order in which
 * views receive events. ProbeView objects append entries such as "a.in " to a shared log, and
 * TakeLog hands it over and empties it, so each check covers just what happened since the last
 * one. Later tests remove or rebuild the page while its own handlers run, which relies on removed
 * views living on until the main loop destroys them.
 */
#include "gui/core/application.h"
#include "gui/core/timer_manager.h"
#include "gui/input/focus_chain.h"
#include "gui/input/pointer_dispatcher.h"
#include "gui/scene/root_view.h"
#include "gui/scene/screen_manager.h"
#include "tests/gui/probe_view.h"
#include "tests/gui/toolkit_fixture.h"

namespace tests {
namespace {

using gui::CLayer;
using gui::FocusQuery;
using gui::GetFocusChain;
using gui::GetGuiApplication;
using platform::Rect;

// A page with the rows a, b and c, 100 pixels high each.
class Input : public ProbeLog, public ToolkitTest {
 protected:
  Input() { BuildPage(); }

  // Starts without a focus, although all three rows are in the focus chain. The row pointers are
  // replaced here, so after RemovePage they must not be used until this has run again.
  void BuildPage() {
    page_ = &Root().AddView<ProbeView>("page", log_, Rect{0, 0, 500, 500});
    gui::GetScreenManager().SetShownPage(&page_->GetLayer());
    a_ = AddRow("a", 0);
    b_ = AddRow("b", 100);
    c_ = AddRow("c", 200);
  }

  ProbeView* AddRow(const char* name, int y) {
    auto& row = page_->GetLayer().AddView<ProbeView>(name, log_, Rect::At(10, y, 400, 100));
    gui::GuiAddFocusable(row.GetLayer(), true);
    return &row;
  }

  void RemovePage() { Root().RemoveChild(page_->GetLayer()); }

  // Empties the log as well, so that the focus change does not show up in the next check.
  void Focus(const ProbeView* row) {
    gui::GuiSetFocus(&row->GetLayer());
    TakeLog();
  }

  // The names of the rows that repeated "later" queries visit.
  std::string FocusOrder() {
    // Focusing the first row logs an entry only if it does not have the focus yet, so the focus is
    // dropped first. There must be a current entry, as the pointer is dereferenced.
    GetFocusChain().Unfocus(*GetFocusChain().GetCurrent());
    TakeLog();
    gui::GuiFocusFirst();
    while (CLayer* next = GetFocusChain().Query(FocusQuery::LaterEnabled)) gui::GuiSetFocus(next);
    std::string names;
    // Takes the one character before each ".in", so the order can be read only for views with
    // names of one letter.
    for (size_t at = log_.find(".in"); at != std::string::npos; at = log_.find(".in", at + 1)) {
      names += log_[at - 1];
    }
    return names;
  }

  ProbeView* page_;
  ProbeView* a_;
  ProbeView* b_;
  ProbeView* c_;
};

TEST_F(Input, KeysGoToTheFocusThenItsAncestorsOrElseToTheShownPage) {
  Press(SCAN_UP);
  EXPECT_EQ(TakeLog(), "page.action ");
  EXPECT_EQ(page_->last_action, EngineAction::Up);

  Focus(b_);
  Press(SCAN_UP);
  EXPECT_EQ(TakeLog(), "b.action page.action ");
  b_->takes_actions = true;
  Press(u'x');
  EXPECT_EQ(TakeLog(), "b.action ");
  EXPECT_EQ(GetGuiApplication().GetKeyRecord().character, u'x');

  // A redirecting layer passes the key to the next one in the chain, b to c. With c redirecting
  // too there is no next, and just the page is asked.
  b_->GetLayer().SetKeyRedirect(true);
  Press(SCAN_UP);
  EXPECT_EQ(TakeLog(), "c.action page.action ");
  c_->GetLayer().SetKeyRedirect(true);
  Focus(c_);
  Press(SCAN_UP);
  EXPECT_EQ(TakeLog(), "page.action ");
}

TEST_F(Input, ABacklogOfKeyCodesIsDroppedButStandardInputIsNot) {
  const auto actions_from_three_downs = [&] {
    for (int i = 0; i < 3; ++i) firmware_.keyboard().Queue(SCAN_DOWN);
    RunFor(100);
    return TakeLog();
  };
  EXPECT_EQ(actions_from_three_downs(), "page.action ");
  Press(KeyRecord{.toggle_state = KeyRecord::kStateExposed});
  EXPECT_EQ(TakeLog(), "");

  firmware_.handles().Remove(KEY_CODE_PROTOCOL::kGuid);
  // The input source is chosen during initialisation, so removing a protocol takes effect only
  // after this call.
  GetGuiApplication().InitGuiApplication();
  EXPECT_EQ(actions_from_three_downs(), "page.action page.action page.action ");

  firmware_.handles().Remove(EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL::kGuid);
  GetGuiApplication().InitGuiApplication();
  GetGuiApplication().SetPointerDevice(nullptr);
  EXPECT_EQ(actions_from_three_downs(), "");
}

TEST_F(Input, TheWheelIsAnArrowKeyEvenAfterAShiftedKey) {
  MovePointer(600, 600);
  Press(host::Key(u'A').With(EFI_LEFT_SHIFT_PRESSED));
  firmware_.pointer().x = 700;
  PointerDown(PointerButtonState::WheelDown);
  EXPECT_EQ(page_->last_action, EngineAction::Down);
  // The wheel event becomes a key and does not move the cursor, which stays at 600 although the
  // device already reports 700.
  EXPECT_EQ(gui::GetRootView().GetCursorLayer().GetX(), 600);
  Wheel(PointerButtonState::WheelUp);
  EXPECT_EQ(page_->last_action, EngineAction::Up);
  EXPECT_EQ(gui::GetRootView().GetCursorLayer().GetX(), 700);
}

TEST_F(Input, QueriesSkipDisabledEntriesAndFocusGoesOnlyToEnabledOnes) {
  const auto query = [](FocusQuery kind) { return GetFocusChain().Query(kind); };
  EXPECT_EQ(query(FocusQuery::EarlierEnabled), nullptr);
  Focus(b_);
  // Adding a layer that is already in the chain changes its enabled flag and keeps its place.
  gui::GuiAddFocusable(a_->GetLayer(), false);
  gui::GuiSetFocus(&a_->GetLayer());
  EXPECT_EQ(TakeLog(), "");

  EXPECT_EQ(query(FocusQuery::EarlierEnabled), nullptr);
  EXPECT_EQ(query(FocusQuery::LaterEnabled), &c_->GetLayer());
  EXPECT_EQ(query(FocusQuery::First), &a_->GetLayer());
  EXPECT_EQ(query(FocusQuery::FirstEnabled), &b_->GetLayer());
  gui::GuiAddFocusable(b_->GetLayer(), false);
  GetFocusChain().EnsureFocus();
  // The second call must do nothing, as c has the focus by now; otherwise the log would hold
  // further entries.
  GetFocusChain().EnsureFocus();
  EXPECT_EQ(TakeLog(), "b.out c.in ");
  gui::GuiAddFocusable(c_->GetLayer(), false);
  EXPECT_EQ(query(FocusQuery::Last), &c_->GetLayer());
  EXPECT_EQ(query(FocusQuery::LastEnabled), nullptr);

  GetGuiApplication().SetExitFlag();
  // With the exit flag set, clearing the chain sends no "out" to the view that had the focus.
  gui::GuiClearFocusChain();
  EXPECT_EQ(TakeLog(), "");
  EXPECT_EQ(query(FocusQuery::Current), nullptr);
}

TEST_F(Input, RunsOfAnyLengthAreInsertedReorderedAndRemoved) {
  std::vector<CLayer*> run;
  for (int i = 0; i < 25; ++i) {
    run.push_back(&Root().AddView<ProbeView>(i == 0 ? "x" : "y", log_).GetLayer());
  }
  Focus(a_);
  GetFocusChain().InsertAfter(&a_->GetLayer(), run);
  EXPECT_EQ(FocusOrder(), "ax" + std::string(24, 'y') + "bc");
  GetFocusChain().ReorderRun(std::array{&c_->GetLayer(), &b_->GetLayer()});

  gui::GuiSetFocus(run[0]);
  TakeLog();
  GetFocusChain().RemoveRunAfter(&a_->GetLayer(), run);
  EXPECT_EQ(TakeLog(), "x.out ");
  // Removing the run took the focus with it, and FocusOrder needs a current entry to start from.
  GetFocusChain().EnsureFocus();
  EXPECT_EQ(FocusOrder(), "acb");
}

TEST_F(Input, AClickMovesTheFocusOnlyIfThereIsOne) {
  Click(30, 150);
  EXPECT_EQ(TakeLog(), "b.over b.down b.up b.click b.over ");
  // Handlers get coordinates relative to their layer: row b starts at (10, 100), so (30, 150)
  // becomes (20, 50).
  EXPECT_EQ(b_->last_input.x, 20);
  EXPECT_EQ(b_->last_input.y, 50);

  Focus(b_);
  Click(30, 50);
  EXPECT_EQ(TakeLog(), "b.leave a.over a.down b.elsewhere a.up b.out a.in a.click a.over ");
}

TEST_F(Input, AMoveOrADistantReleaseIsNoClick) {
  const auto clicks = [&](int x_while_held, int x_at_release) {
    MovePointer(12, 5);
    PointerDown();
    MovePointer(x_while_held, 5);
    // Sets the device's position without an event, so the release is the first to report it.
    firmware_.pointer().x = x_at_release;
    PointerUp();
    return TakeLog().find("click") != std::string::npos;
  };
  // A release 20 pixels from the press still clicks, and one at 21 does not. Movement while the
  // button is held rules out a click even if the pointer returns.
  EXPECT_TRUE(clicks(12, 32));
  EXPECT_FALSE(clicks(12, 33));
  EXPECT_FALSE(clicks(13, 12));  // Near the screen's corner, where a cleared press point would be.
}

TEST_F(Input, APressCapturesItsLayerUntilReleasedOrCancelled) {
  MovePointer(30, 50);
  PointerDown();
  TakeLog();
  MovePointer(30, 150);
  EXPECT_EQ(a_->last_input.hit, &b_->GetLayer());
  PointerUp();
  EXPECT_EQ(TakeLog(), "a.leave a.drag a.up b.over ");

  gui::PointerListener tracker;
  GetGuiApplication().AddPointerListener(tracker);
  PointerDown();
  gui::GuiCancelPointerCapture();
  EXPECT_FALSE(tracker.IsListening());
  PointerUp();
  EXPECT_EQ(TakeLog(), "b.down b.up b.over ");

  PointerDown();
  PointerDown(PointerButtonState::RightDown);
  PointerDown(PointerButtonState::ThirdDown);
  gui::GuiClearHover();
  firmware_.pointer().y = 250;
  PointerUp();
  // b.up and b.click come before b.third, so a further button ends the first press. The release at
  // y 250 then only brings the hover to c.
  EXPECT_EQ(TakeLog(), "b.down b.up b.click b.third c.over ");

  // The second button holds its layer until its own release, and never clicks.
  PointerDown(PointerButtonState::RightDown);
  MovePointer(30, 50);
  EXPECT_EQ(TakeLog(), "c.leave c.drag ");
  PointerUp();
  PointerDown();
  PointerUp();
  EXPECT_EQ(TakeLog(), "a.over a.down a.up a.click a.over ");
}

TEST_F(Input, AnyHandlerMayRebuildThePage) {
  for (const std::string event :
       {"over", "down", "up", "in", "click", "action", "timer0", "elsewhere", "out", "leave"}) {
    SCOPED_TRACE(event);
    MovePointer(600, 600);
    Focus(a_);
    int rebuilds = 0;
    // The copy in removed is needed because BuildPage makes b_ point to the new row. Writing to
    // the old row afterwards requires that it still exists while its handler runs. The new row has
    // no reaction, so one rebuild is expected.
    b_->reactions[event] = [&, removed = b_] {
      ++rebuilds;
      RemovePage();
      BuildPage();
      removed->takes_actions = false;
    };
    const gui::Timer timer = gui::GetTimerManager().AddLayerTimer(b_->GetLayer(), 1);
    // With the focus on a, the click on b causes over, down, up, in and click, and the key causes
    // action. The later click on a causes leave, elsewhere and out.
    Click(30, 150);
    Press(SCAN_DOWN);
    if (event == "timer0") RunFor(300);
    MovePointer(30, 50);
    Click(30, 50);
    EXPECT_EQ(rebuilds, 1);

    Focus(c_);
    Press(SCAN_DOWN);
    EXPECT_EQ(TakeLog(), "c.action page.action ");
  }
}

TEST_F(Input, APageRemovedUnderAHeldPointerLeavesInputWorkingInEverySession) {
  for (int session = 0; session < 6; ++session) {
    Focus(b_);
    MovePointer(30, 150);
    PointerDown();
    RemovePage();
    // Lets the main loop destroy the removed page while the button is still held, so the release
    // finds its layer gone.
    Pass();
    TakeLog();
    MovePointer(40, 160);
    PointerUp();
    Press(SCAN_DOWN);
    EXPECT_EQ(TakeLog(), "");

    Reopen({1024, 768});
    BuildPage();
    GetFocusChain().EnsureFocus();
    Press(SCAN_DOWN);
    EXPECT_EQ(TakeLog(), "a.in a.action page.action ");
  }
}

TEST_F(Input, AModalLoopMayRemoveTheViewThatOpenedIt) {
  Focus(a_);
  a_->reactions["action"] = [&] {
    auto& dialog = Root().AddView<ProbeView>("dialog", log_);
    gui::GuiAddFocusable(dialog.GetLayer(), true);
    gui::GuiSetFocus(&dialog.GetLayer());
    dialog.reactions["action"] = [&] {
      RemovePage();
      Root().RemoveChild(dialog.GetLayer());
      // What the loop has made itself need not wait for the main loop.
      Root().RemoveChild(Root().AddView<ProbeView>("new", log_).GetLayer());
      GetGuiApplication().SetModalCloseFlag();
    };
    // The key is queued beforehand because RunModalLoop returns only once the dialog has handled
    // it.
    firmware_.keyboard().QueueAfter(50, CHAR_CARRIAGE_RETURN);
    GetGuiApplication().RunModalLoop();
    log_ += "returned ";
  };
  Press(CHAR_CARRIAGE_RETURN);
  // The dialog and the page were made before the modal loop, so they are destroyed only after
  // "returned". The handler of a is still running until then, and it is stored in a itself.
  EXPECT_EQ(TakeLog(),
            "a.action a.out dialog.in dialog.action new.destroyed returned dialog.destroyed "
            "page.destroyed c.destroyed b.destroyed a.destroyed ");
}

}  // namespace
}  // namespace tests
