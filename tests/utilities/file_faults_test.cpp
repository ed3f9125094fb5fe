#include <functional>
#include <optional>
#include <string>
#include <tuple>

#include "tests/support/setup_fixture.h"
#include "tests/utilities/power_cuts.h"

namespace {

using host::Call;

// Whatever touches the medium, and the pool.
constexpr std::pair<Call, const char*> kFaultyCalls[] = {{Call::OpenVolume, "OpenVolume"},
                                                         {Call::OpenFile, "OpenFile"},
                                                         {Call::DeleteFile, "DeleteFile"},
                                                         {Call::ReadFile, "ReadFile"},
                                                         {Call::WriteFile, "WriteFile"},
                                                         {Call::GetFilePosition, "GetFilePosition"},
                                                         {Call::SetFilePosition, "SetFilePosition"},
                                                         {Call::GetFileInfo, "GetFileInfo"},
                                                         {Call::SetFileInfo, "SetFileInfo"},
                                                         {Call::FlushFile, "FlushFile"},
                                                         {Call::AllocatePool, "AllocatePool"}};

enum class Told { Nothing, Success, Failure };

// A file that a utility writes to a USB stick, with or without an older one in its place.
class FileFaults : public tests::SetupTest {
 protected:
  struct Attempt {
    // From the stick's root.
    std::u16string file;
    std::function<Told()> run;
    std::function<bool(const Bytes&)> whole;
    // Where the attempt starts and ends; else on a page of setup.
    bool on_profile_page = false;
  };

  static constexpr char kUnwritable[] = "removed or cannot be written";

  // Runs the attempt with the n-th call of each kind failing, for every n that it reaches. Each
  // failure is told, and a medium's own failure as one of a stick that cannot be written; nothing
  // stays open; and the next opening of the stick shows the old file, or the new one once a
  // success was told, and nothing else.
  void Sweep(const Attempt& attempt, const std::optional<Bytes>& old) {
    const size_t open_before = stick.open_count();
    for (const auto& [call, call_name] : kFaultyCalls) {
      for (size_t nth = 1;; ++nth) {
        SCOPED_TRACE(testing::Message() << call_name << " " << nth);
        const std::u16string& file = attempt.file;
        old ? stick.Write(file, *old) : stick.Remove(file);
        attempt_old_ = old;
        machine.calls().Fail(call, EFI_DEVICE_ERROR, nth);
        const Told told = attempt.run();
        const bool reached = !machine.calls().WillFail(call);
        machine.calls().Restore(call);
        ASSERT_NE(told, Told::Nothing);
        if (told == Told::Failure) {
          EXPECT_TRUE(reached) << "a failure was told where nothing failed";
          if (call != Call::AllocatePool) {
            EXPECT_TRUE(Shows(kUnwritable));
          }
        }
        machine.Press(host::kEnter);
        ASSERT_TRUE(IsInSetup());
        EXPECT_EQ(stick.open_count(), open_before);
        const bool saved_here = told == Told::Success && !SavedElsewhere(attempt);
        ExpectNextOpeningShows(attempt, saved_here ? std::nullopt : old, saved_here);
        if (!reached) break;
        ++tried;
        told_failures += told == Told::Failure ? 1 : 0;
      }
    }
  }

  // The stick pulled right after each change that the save makes to it, and plugged back once the
  // message is there.
  void SweepPulls(const Attempt& attempt, const std::optional<Bytes>& old) {
    for (size_t nth = 1;; ++nth) {
      SCOPED_TRACE(testing::Message() << "stick pulled after change " << nth);
      old ? stick.Write(attempt.file, *old) : stick.Remove(attempt.file);
      machine.PullSticksAfterMediumChange(nth);
      const Told told = attempt.run();
      const bool pulled = machine.sticks_pulled();
      ASSERT_NE(told, Told::Nothing);
      if (pulled && told == Told::Failure) {
        EXPECT_TRUE(Shows(kUnwritable));
      }
      EXPECT_FALSE(Shows("NTFS") || Shows("out of resources"));
      machine.PlugSticksBack();
      machine.Press(host::kEnter);
      ExpectNextOpeningShows(attempt, told == Told::Success ? std::nullopt : old,
                             told == Told::Success);
      if (!pulled) break;
      ++tried;
    }
  }

  // A stick that did not answer while the drives were listed was not offered, and the file went
  // to the other one. It is taken away there.
  bool SavedElsewhere(const Attempt& attempt) {
    if (stick.Read(attempt.file) != std::nullopt && stick.Read(attempt.file) != attempt_old_) {
      return false;
    }
    for (host::FileSystem& other : machine.file_systems()) {
      const std::optional<Bytes> there = other.Read(attempt.file);
      if (&other == &stick || !there) continue;
      EXPECT_TRUE(attempt.whole(*there));
      other.Remove(attempt.file);
      return true;
    }
    return false;
  }

  // The profile page's listing of the stick's root is the next opening of the stick after the
  // save: afterwards the file holds the old bytes (`old`, or none) or all of the new ones, no
  // draft or backup is left, and the page lists the file under its own name alone.
  void ExpectNextOpeningShows(const Attempt& attempt, const std::optional<Bytes>& old, bool saved) {
    if (attempt.on_profile_page) machine.Press({SCAN_ESC, host::kEnter});
    ASSERT_TRUE(OpenProfilePage());
    const std::optional<Bytes> now = stick.Read(attempt.file);
    if (saved) {
      EXPECT_TRUE(now && attempt.whole(*now));
    } else {
      EXPECT_EQ(now, old);
    }
    EXPECT_FALSE(stick.Read(attempt.file + u".~new")) << "a draft stayed behind";
    EXPECT_FALSE(stick.Read(attempt.file + u".~old")) << "a backup stayed behind";
    EXPECT_FALSE(Shows(".~"));
    if (attempt.on_profile_page) {
      EXPECT_EQ(static_cast<bool>(Shows("p1.CMO")), now.has_value());
    } else {
      machine.Press({SCAN_ESC, host::kEnter});
    }
  }

  // Waits a little for one of the messages.
  Told Outcome(const char* success, std::initializer_list<const char*> failures) {
    for (int look = 0; look < 3; ++look) {
      if (Shows(success)) return Told::Success;
      for (const char* failure : failures) {
        if (Shows(failure)) return Told::Failure;
      }
      machine.RunFor(500);
    }
    return Told::Nothing;
  }

  void Report() {
    RecordProperty("tried", static_cast<int>(tried));
    RecordProperty("told_failures", static_cast<int>(told_failures));
  }

  Attempt Capture() {
    return {.file = u"\\250307180509.BMP",
            .run =
                [this] {
                  machine.Press(SCAN_F12);
                  const EFI_TIME time{2025, 3, 7, 18, 5, 9, 0, 0, EFI_UNSPECIFIED_TIMEZONE, 0, 0};
                  Runtime().SetTime(&time);
                  machine.Press(host::kEnter);
                  return Outcome("Image saved in", {"Screen Capture Failed"});
                },
            .whole =
                [](const Bytes& file) {
                  return file.size() == 3'145'782U && file[0] == 'B' && file[1] == 'M';
                }};
  }

  Attempt SaveProfile() {
    return {.file = u"\\p1.CMO",
            .run =
                [this] {
                  machine.Press(SCAN_F2);
                  machine.Type(u"p1");
                  machine.Press(host::kEnter);
                  return Outcome("BIOS settings saved", {"failed to save"});
                },
            .whole = [this](const Bytes& file) { return file == good_; },
            .on_profile_page = true};
  }

  bool OpenProfilePage() { return GoToTab("Tool") && Activate("Overclocking Profile"); }

  // What the profile save writes with the settings as they stand.
  bool LearnGoodProfile() {
    if (!EnterSetup() || !OpenProfilePage()) return false;
    machine.Press(SCAN_F2);
    machine.Type(u"good");
    machine.Press(host::kEnter);
    if (!Shows("BIOS settings saved")) return false;
    machine.Press(host::kEnter);
    good_ = stick.Read(u"\\good.CMO").value_or(Bytes());
    return !good_.empty();
  }

  host::FileSystem& stick = machine.file_systems().front();
  std::optional<Bytes> attempt_old_;
  Bytes good_;
  size_t tried = 0;
  size_t told_failures = 0;
};

enum class Saved { Capture, Profile };

// Each of the two saves, with or without an older file in its place.
class EachSave : public FileFaults, public testing::WithParamInterface<std::tuple<Saved, bool>> {
 protected:
  Saved saved() const { return std::get<0>(GetParam()); }
  std::optional<Bytes> OldFile() const {
    return std::get<1>(GetParam()) ? std::optional(Bytes{'o', 'l', 'd'}) : std::nullopt;
  }
  Attempt Attempted() { return saved() == Saved::Capture ? Capture() : SaveProfile(); }
};

std::string SaveName(const testing::TestParamInfo<std::tuple<Saved, bool>>& test) {
  const bool capture = std::get<0>(test.param) == Saved::Capture;
  return std::string(capture ? "Capture" : "Profile") +
         (std::get<1>(test.param) ? "OverAnOldFile" : "NewFile");
}

class SweptFaults : public EachSave {};

TEST_P(SweptFaults, EachFailureIsToldAndLeavesTheOldFileOrNone) {
  // A saved profile is whole when it holds what a good save of the same settings wrote.
  ASSERT_TRUE(saved() == Saved::Profile ? LearnGoodProfile() : EnterSetup());
  Sweep(Attempted(), OldFile());
  EXPECT_GE(told_failures, 5U);
  Report();
}

class PulledSticks : public EachSave {};

TEST_P(PulledSticks, ThePullIsToldAndTheNextOpeningShowsTheOldFileOrTheNewOne) {
  ASSERT_TRUE(saved() == Saved::Profile ? LearnGoodProfile() : EnterSetup());
  SweepPulls(Attempted(), OldFile());
  EXPECT_GE(tried, 3U);
  Report();
}

INSTANTIATE_TEST_SUITE_P(FileSaves, PulledSticks,
                         testing::Combine(testing::Values(Saved::Capture, Saved::Profile),
                                          testing::Bool()),
                         SaveName);

INSTANTIATE_TEST_SUITE_P(FileSaves, SweptFaults,
                         testing::Combine(testing::Values(Saved::Capture, Saved::Profile),
                                          testing::Bool()),
                         SaveName);

class PowerCuts : public EachSave {};

TEST_P(PowerCuts, AfterAnyChangeTheNextOpeningShowsTheOldFileOrTheNewOne) {
  if (saved() == Saved::Profile) {
    ASSERT_TRUE(LearnGoodProfile());
  }
  const Attempt attempt = Attempted();
  const tests::StickSave save{.file = attempt.file,
                              // The profile page opens the stick; a capture is taken elsewhere.
                              .open =
                                  [&] {
                                    if (!EnterSetup() || !OpenProfilePage()) return false;
                                    if (saved() == Saved::Capture)
                                      machine.Press({SCAN_ESC, host::kEnter});
                                    return true;
                                  },
                              .save =
                                  [&] {
                                    const Told told = attempt.run();
                                    machine.Press(host::kEnter);
                                    return told == Told::Success;
                                  },
                              .whole = attempt.whole};
  tests::SweepPowerCuts(machine, {&stick}, save, OldFile());
}

INSTANTIATE_TEST_SUITE_P(FileSaves, PowerCuts,
                         testing::Combine(testing::Values(Saved::Capture, Saved::Profile),
                                          testing::Bool()),
                         SaveName);

}  // namespace
