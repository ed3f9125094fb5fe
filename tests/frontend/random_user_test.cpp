// A random user: seeded key and pointer events over the whole machine, from the keys at POST
// through every tab, page, pop-up and utility that setup offers, while another driver's forms
// come and go. Each event must be taken within a bounded stretch of virtual time; each time the
// machine leaves setup to boot, the driver must hold no more pool than the first time, nor more
// strings than the time before unless the user has seen something new since.
//
// By default it gives 3,000 events. KESTO_RANDOM_USER_EVENTS=1000000 gives a million, and
// KESTO_RANDOM_USER_SEED=N another sequence; a failure names the seed and the event.

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/hii/languages.h"
#include "frontend/bridge/engine_pages.h"
#include "frontend/bridge/page_view.h"
#include "generated/forms/text_pages_package.h"
#include "gui/scene/root_view.h"
#include "tests/host_firmware/device_paths.h"
#include "tests/support/setup_fixture.h"
#include "uefi/hii_database.h"

namespace {

using host::kEnter;
using host::Key;

constexpr uint64_t kDefaultEvents = 3'000;
// Virtual time in which an event must be taken, in milliseconds.
constexpr uint64_t kEventLimit = 30'000;
// Time outside setup after which the boot is given up and the machine powered on again.
constexpr uint64_t kBootLimit = 600'000;

uint64_t Setting(const char* name, uint64_t fallback) {
  const char* text = std::getenv(name);
  return text != nullptr && *text != '\0' ? std::strtoull(text, nullptr, 10) : fallback;
}

// The keys that a person reaches for, with the editing keys and letters that fill in fields.
const std::vector<Key>& Keys() {
  static const std::vector<Key> keys = [] {
    std::vector<Key> all;
    for (uint16_t scan = SCAN_UP; scan <= SCAN_ESC; ++scan) all.push_back(scan);
    for (uint16_t scan = SCAN_F11; scan <= SCAN_F12; ++scan) all.push_back(scan);
    for (const char16_t c : std::u16string_view(u"\r\r\r\r\t\b +-0123456789aAzZ/.:?*")) {
      all.push_back(c);
    }
    all.push_back(Key(u'\t').With(EFI_LEFT_SHIFT_PRESSED));
    all.push_back(Key(u's').With(EFI_LEFT_CONTROL_PRESSED));
    all.push_back(Key(SCAN_F5).With(EFI_LEFT_ALT_PRESSED));
    return all;
  }();
  return keys;
}

// A driver's forms, published and withdrawn on the user's schedule.
class ComingForms {
 public:
  ComingForms()
      : path_(host::VendorPath(Guid{"6B0E3C51-94D7-4A2F-B8E3-1D5C07A9F264"})),
        handle_(*InstalledProtocol::Install(nullptr, path_.get())) {}
  ~ComingForms() { Withdraw(); }
  ComingForms(const ComingForms&) = delete;
  ComingForms& operator=(const ComingForms&) = delete;

  void Toggle() { published_ ? Withdraw() : Publish(); }
  EFI_HANDLE driver() const { return handle_.handle(); }

 private:
  void Publish() {
    const auto* database = Locate<EFI_HII_DATABASE_PROTOCOL>();
    const auto* list =
        reinterpret_cast<const EFI_HII_PACKAGE_LIST_HEADER*>(forms::text_pages::kPackageList);
    published_ = database->NewPackageList(database, list, driver(), &hii_) == EFI_SUCCESS;
  }
  void Withdraw() {
    if (!published_) return;
    const auto* database = Locate<EFI_HII_DATABASE_PROTOCOL>();
    database->RemovePackageList(database, hii_);
    published_ = false;
  }

  platform::DevicePath path_;
  InstalledProtocol handle_;
  EFI_HII_HANDLE hii_ = nullptr;
  bool published_ = false;
};

class RandomUser : public tests::SetupTest {
 protected:
  // What the driver holds while a boot option runs after setup has closed, and what the user had
  // seen by then: strings are added for texts that are shown for the first time in a boot.
  struct Held {
    size_t pool;
    size_t strings;
    size_t pages_seen;
    std::string language;
  };

  RandomUser() : seed_(Setting("KESTO_RANDOM_USER_SEED", 1)), random_(seed_) {
    for (const char stick : {'A', 'B'}) {
      const Bytes loader = machine.images().Executable([this, stick](EFI_HANDLE) {
        launches += stick;
        // An option started from within setup runs with setup still open beneath it.
        if (!gui::IsScreenOpen()) {
          held_.push_back({machine.pool().bytes_in_use(), DriverStrings(), boot_pages_.size(),
                           engine::CurrentLanguage()});
        }
        Boot().Stall(100'000);
        return EFI_ABORTED;
      });
      for (host::FileSystem& volume : machine.file_systems()) {
        if (volume.PathOf(u"").StartsWith(host::UsbPath(stick))) {
          volume.Write(u"\\EFI\\BOOT\\BOOTX64.EFI", loader);
        }
      }
    }
  }

  // Hands one event to the machine. False when the machine did not take it in time: the driver
  // hangs, or spins without reading input.
  bool Step() {
    const uint32_t roll = random_() % 100;
    if (roll < 70) {
      const std::vector<Key>& keys = Keys();
      machine.keyboard().Queue(keys[random_() % keys.size()]);
      const auto taken = [this] {
        return machine.keyboard().waiting() == 0 || !machine.scheduler().IsRunning();
      };
      if (!machine.scheduler().RunUntil(taken, kEventLimit)) return false;
      machine.RunFor(host::Firmware::kSettleTime);
    } else if (roll < 98) {
      const auto x = static_cast<int32_t>(random_() % machine.display().width());
      const auto y = static_cast<int32_t>(random_() % machine.display().height());
      static constexpr PointerButtonState kButtons[] = {
          PointerButtonState::LeftDown,  PointerButtonState::LeftDown,
          PointerButtonState::RightDown, PointerButtonState::WheelUp,
          PointerButtonState::WheelDown, PointerButtonState::None};
      const PointerButtonState button = kButtons[random_() % std::size(kButtons)];
      if (random_() % 4 == 0) {
        machine.MovePointer(x, y, button);  // A press, a drag or a move, left as it is.
      } else {
        machine.Click(x, y, button);
      }
    } else {
      forms_->Toggle();
      machine.RunFor(host::Firmware::kSettleTime);
    }
    return true;
  }

  // A reset, or a boot manager that ran out of things to do, starts the next boot; so does a
  // machine kept from setup too long. Each boot starts from the variables of the first, so that
  // a random password locks no one out.
  void BootAgain() {
    ++boots_;
    for (const auto& variable : std::vector(machine.variables().all())) {
      machine.variables().Delete({variable.name.c_str(), variable.vendor});
    }
    for (const auto& variable : first_variables_) {
      machine.variables().Set({variable.name.c_str(), variable.vendor}, variable.attributes,
                              variable.data);
    }
    machine.pointer().button = PointerButtonState::None;
    forms_.reset();  // Its handle goes with the boot.
    boot_pages_.clear();
    PowerOnAndPress(SCAN_DELETE);
    forms_.emplace();
  }

  // The strings of every package list but the coming driver's.
  size_t DriverStrings() {
    size_t count = 0;
    for (const auto& list : machine.hii().lists()) {
      if (forms_ && list.driver == forms_->driver()) continue;
      for (const auto& table : list.strings) count += table.texts.size();
    }
    return count;
  }

  // Leaves setup without saving, and comes back.
  bool LeaveAndComeBack() {
    if (!GoToTab("Exit") || !Activate("Discard Changes & Exit")) return false;
    machine.Press(kEnter);
    machine.RunUntil([] { return !IsInSetup(); });
    return WaitForSetup();
  }

  void NotePage() {
    if (!IsInSetup() || frontend::CurrentPageView() == nullptr) return;
    const std::u16string page = frontend::GetPagePathText(frontend::CurrentPageView()->index());
    pages_.insert(page);
    boot_pages_.insert(page);
  }

  uint64_t seed_;
  std::mt19937_64 random_;
  std::optional<ComingForms> forms_{std::in_place};
  std::vector<host::Variables::Variable> first_variables_;
  std::vector<Held> held_;
  std::set<std::u16string> pages_;
  std::set<std::u16string> boot_pages_;  // Those of this boot.
  uint64_t boots_ = 1;
};

TEST_F(RandomUser, TakesEveryEventAndLeavesNothingBehind) {
  const uint64_t events = Setting("KESTO_RANDOM_USER_EVENTS", kDefaultEvents);
  first_variables_ = machine.variables().all();
  ASSERT_TRUE(EnterSetup());
  ASSERT_TRUE(LeaveAndComeBack());
  ASSERT_FALSE(held_.empty());
  const size_t pool = held_.front().pool;
  std::optional<Held> last = held_.back();
  held_.clear();

  uint64_t last_in_setup = machine.scheduler().now();
  for (uint64_t event = 0; event < events; ++event) {
    ASSERT_TRUE(Step()) << "seed " << seed_ << ": event " << event << " was not taken within "
                        << kEventLimit << " ms";
    NotePage();
    if (IsInSetup()) last_in_setup = machine.scheduler().now();
    const bool stuck = machine.scheduler().now() - last_in_setup > kBootLimit * 1000;
    if (!machine.scheduler().IsRunning() || stuck) {
      BootAgain();
      last = std::nullopt;
      last_in_setup = machine.scheduler().now();
    }
    for (const Held& held : held_) {
      EXPECT_LE(held.pool, pool) << "seed " << seed_ << ", event " << event
                                 << ": setup closed, and the driver still held " << held.pool
                                 << " pool bytes";
      // Nothing new seen since setup last closed in this boot: nothing new to name.
      if (last && held.pages_seen == last->pages_seen && held.language == last->language) {
        EXPECT_LE(held.strings, last->strings)
            << "seed " << seed_ << ", event " << event << ": setup closed with " << held.strings
            << " strings, after " << last->strings << " the time before";
      }
      last = held;
    }
    held_.clear();
  }
  std::printf("%llu events, %llu boots, %zu pages of forms seen, seed %llu\n",
              static_cast<unsigned long long>(events), static_cast<unsigned long long>(boots_),
              pages_.size(), static_cast<unsigned long long>(seed_));
}

}  // namespace
