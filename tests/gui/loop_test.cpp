/*
 * Moves the firmware's clock by hand and checks what the clock conversions, timers, animations and
 * event loops make of it. Stall() lets time go by, and nothing due in that time happens until
 * Pass() runs the loop once. Callbacks write words to the log, so each expected string gives both
 * how often something ran and in which order. Tests at the end cover screen scaling and property
 * lists, which do not depend on time.
 */
#include "gui/core/animation.h"
#include "gui/core/application.h"
#include "gui/core/clock.h"
#include "gui/core/property.h"
#include "gui/core/timer_manager.h"
#include "tests/gui/probe_view.h"
#include "tests/gui/toolkit_fixture.h"

namespace tests {
namespace {

using gui::CAnimation;
using gui::GetGuiApplication;
using gui::GetTimerManager;

class Loop : public ProbeLog, public ToolkitTest {
 protected:
  // Time passes without the loop running.
  void Stall(uint64_t milliseconds) { Boot().Stall(milliseconds * 1000); }

  // Logs an animation's steps, in tenths.
  gui::CAnimationTarget Logging() {
    return {.start = [this] { log_ += "start "; },
            .step = [this](double eased) { log_ += std::to_string(int(eased * 10 + 0.5)) + " "; },
            .end = [this] { log_ += "end "; },
            .restart = [this] { log_ += "turn "; },
            .marker = [this](size_t index) { log_ += "marker" + std::to_string(index) + " "; }};
  }

  // Makes one pass after each wait, so everything that came due during a wait has to be caught up
  // in that single pass.
  std::string TicksAfter(std::initializer_list<uint64_t> waits) {
    for (const uint64_t wait : waits) {
      Stall(wait);
      Pass();
    }
    return TakeLog();
  }
};

TEST_F(Loop, TheClockConvertsWithoutOverflow) {
  const uint64_t second = gui::GetTscFrequency();
  EXPECT_NEAR(second, 3e9, 1e7);
  EXPECT_EQ(gui::TscToMilliseconds(second), 1000U);
  EXPECT_EQ(gui::TscToMilliseconds(second - 1), 999U);
  // The count itself is about 3e18 and fits into 64 bits, but multiplying it by 1000 before
  // dividing would not. The half second has to survive as the 500 at the end.
  EXPECT_EQ(gui::TscToMilliseconds(second * 1'000'000'000 + second / 2), 1'000'000'000'500U);
  EXPECT_EQ(gui::TscToNanoseconds(second / 4), 250'000'000U);
}

// A stall that the host stretched, here the first, would slow every timer of setup for good.
TEST(Clock, CalibrationTakesTheShortestStall) {
  const std::vector<uint64_t> rounds{20'000, 1'000, 1'300, 1'000, 1'050, 1'000, 1'200, 1'000};
  size_t next = 0;
  // The rounds are reused in a circle, so the test does not depend on how many are asked for. The
  // shortest, 1,000, gives 1,000,000 a second.
  EXPECT_EQ(gui::CalibrateTscFrequency([&] { return rounds[next++ % rounds.size()]; }), 1'000'000U);
  // A counter that stands still gives 1,000 and not 0, so the result can still be divided by.
  EXPECT_EQ(gui::CalibrateTscFrequency([] { return uint64_t{0}; }), 1'000U);
}

TEST_F(Loop, TimersRepeatMakeUpMissedTicksAndEndWithTheirOwners) {
  gui::CLayer& layer = Root().AddView<ProbeView>("page", log_).GetLayer();
  gui::Timer ticker = GetTimerManager().AddTimer([&] { log_ += "tick "; }, 1);
  const gui::Timer page_timer = GetTimerManager().AddLayerTimer(layer, 3, 7);
  gui::Timer().Cancel();
  // An interval of 1 is 100 ms, so 350 ms bring three ticks, and the page's timer of 3 comes due
  // once, at 300. Where both are due together, the page's runs first.
  EXPECT_EQ(TicksAfter({350}), "tick tick page.timer7 tick ");
  // Due times stay on the original grid and do not count from the late pass: 390 ms is still too
  // early, and 410 ms is past the tick due at 400.
  EXPECT_EQ(TicksAfter({40}), "");
  EXPECT_EQ(TicksAfter({20}), "tick ");

  // Assigning to the handle ends the old timer. The new one cancels itself from inside its own
  // callback, so it runs once although ten intervals go by.
  ticker = GetTimerManager().AddTimer([&] { ticker.Cancel(), log_ += "once "; }, 1);
  // The page's timer must stop with the removed layer, even though its handle is still held and
  // the layer is destroyed only in the next pass.
  Root().RemoveChild(layer);
  EXPECT_EQ(TicksAfter({1000}), "once page.destroyed ");
}

TEST_F(Loop, ALaterSessionDoesNotMakeUpTheTimeBetween) {
  const gui::Timer ticker = GetTimerManager().AddTimer([&] { log_ += "tick "; }, 1);
  Stall(5000);
  Reopen({1024, 768});
  // Only the 110 ms since the reopening count. Making up the 5000 ms before it would log some
  // fifty ticks more.
  EXPECT_EQ(TicksAfter({110}), "tick ");
}

TEST_F(Loop, AnAnimationWaitsRunsPausesAndEnds) {
  CAnimation animation({.duration = 1000, .delay = 200, .markers = {std::nullopt, 600}}, Logging());
  animation.StartAnimation();
  // After 500 ms, 300 of the 1000 lie behind the delay of 200, which is logged as 3.
  EXPECT_EQ(TicksAfter({100, 400}), "start 0 3 ");
  animation.Stop();
  EXPECT_EQ(TicksAfter({2000}), "");
  animation.Resume();
  // The 2000 ms while stopped do not count: 300 + 200 gives the 5. The marker at 600 has been
  // passed by then because its time includes the delay, 700 ms in all. A marker without a time
  // never fires.
  EXPECT_EQ(TicksAfter({200, 900, 100}), "marker1 5 10 end ");
  EXPECT_FALSE(gui::GetAnimationManager().IsActive());

  animation.GetTiming() = {.duration = 1000, .easing = gui::EaseOutQuad, .auto_reverse = true};
  animation.StartAnimation();
  // The way back runs the same curve in reverse: 400 ms into it the curve is read at 0.6, which
  // gives 0.84, logged as 8. Each turn counts from the pass that ended the one before, so the 100
  // ms by which that pass was late are dropped.
  EXPECT_EQ(TicksAfter({200, 900, 400, 700, 200}), "start 4 10 end turn 8 0 end turn 4 ");
  animation.GetTiming() = {.duration = 1000, .repeat = true};
  animation.StartAnimation();
  // A plain repeat starts again from the beginning and does not report a turn.
  EXPECT_EQ(TicksAfter({1100, 300}), "start 10 end 3 ");
}

TEST_F(Loop, ATargetMayRestartOrDestroyItsAnimation) {
  std::optional<CAnimation> animation;
  int ends = 0;
  // The first end starts the animation again and the second destroys it, both from inside its own
  // callback. Whatever calls the callback must not use the animation afterwards.
  const auto on_end = [&] { ++ends == 1 ? animation->StartAnimation() : animation.reset(); };
  animation.emplace(CAnimation::Timing{}, gui::CAnimationTarget{.end = on_end});
  animation->StartAnimation();
  Settle();
  EXPECT_EQ(ends, 2);
}

TEST_F(Loop, LoopsEndOnTheirFlagsAndOnlyTheMainOneSwitchesPages) {
  gui::GuiApplication& application = GetGuiApplication();
  AddBox(Root(), 0, 0, 10, 10, platform::kWhite);
  // With this set the loop returns after one pass, and the white pixel shows that the pass also
  // painted.
  application.SetModalSinglePass(true);
  application.RunModalLoop();
  application.SetModalSinglePass(false);
  EXPECT_EQ(firmware_.display().Pixel(5, 5), 0xFFFFFFU);

  // The second tick comes inside the loop that the first one opens, and closes both.
  int ticks = 0;
  gui::Timer timer = GetTimerManager().AddTimer(
      [&] { ++ticks == 1 ? application.RunModalLoop() : application.SetModalCloseFlag(); }, 1);
  application.RunModalLoop();
  EXPECT_EQ(ticks, 2);
  EXPECT_EQ(front_end_.page_switch_polls, 0);

  // Replaces the timer that opened the nested loop. The exit flag set before the loop starts must
  // not end it: the third tick can come only if the loop runs until the timer sets the flag again.
  timer = GetTimerManager().AddTimer([&] { application.SetExitFlag(), ++ticks; }, 2);
  application.SetExitFlag();
  application.RunSetupMainLoop();
  EXPECT_EQ(ticks, 3);
  EXPECT_GT(front_end_.page_switch_polls, 1);
}

TEST_F(Loop, LengthsScaleWithTheScreenAndTruncate) {
  Reopen({1280, 1024});
  // The scale is 1280 / 1024 across and 1024 / 768 down. -26.25 becomes -26, so it is cut towards
  // zero and not rounded down, and 133.3 becomes 133.
  EXPECT_EQ(gui::ScaledX(-21), -26);
  EXPECT_EQ(gui::ScaledY(100), 133);
}

TEST(Properties, KeepTheirTypesAndTheLastOneCounts) {
  using gui::PropertyId;
  const double record = 1;
  const gui::PropertyList list{{PropertyId::X, 1},
                               {PropertyId::TextColour, 0xFF102030},
                               {PropertyId::FanTable, &record},
                               {PropertyId::X, -20}};
  EXPECT_EQ(FindProperty(list, PropertyId::X)->AsInt(), -20);
  EXPECT_EQ(FindProperty(list, PropertyId::Y), nullptr);
  EXPECT_EQ(list[1].AsColour(), 0xFF102030);
  // A record is kept as the address it was given, so the record has to outlive the list. Asking
  // for another type, or asking a number for a record, gives null.
  EXPECT_EQ(list[2].AsRecord<double>(), &record);
  EXPECT_EQ(list[2].AsRecord<int>(), nullptr);
  EXPECT_EQ(list[0].AsRecord<double>(), nullptr);
}

}  // namespace
}  // namespace tests
