#pragma once

#include <list>
#include <optional>

#include "base/services.h"
#include "tests/host_firmware/calls.h"
#include "tests/host_firmware/collation.h"
#include "tests/host_firmware/config_routing.h"
#include "tests/host_firmware/console_control.h"
#include "tests/host_firmware/device_paths.h"
#include "tests/host_firmware/display.h"
#include "tests/host_firmware/events.h"
#include "tests/host_firmware/file_system.h"
#include "tests/host_firmware/firmware_volume.h"
#include "tests/host_firmware/handles.h"
#include "tests/host_firmware/hardware.h"
#include "tests/host_firmware/hii_database.h"
#include "tests/host_firmware/hii_font.h"
#include "tests/host_firmware/hii_strings.h"
#include "tests/host_firmware/images.h"
#include "tests/host_firmware/keyboard.h"
#include "tests/host_firmware/pointer.h"
#include "tests/host_firmware/pool.h"
#include "tests/host_firmware/real_time_clock.h"
#include "tests/host_firmware/scheduler.h"
#include "tests/host_firmware/system_table.h"
#include "tests/host_firmware/text_console.h"
#include "tests/host_firmware/variables.h"

namespace host {

// A small UEFI for tests. While one exists, Boot(), Runtime() and System() lead to it; when it dies
// it releases the resident state of the code under test, and checks the pool. See README.md.
class Firmware {
 public:
  // Whether key codes, console control, the pointer driver and hardware access are installed, or
  // left to a real board.
  enum class BoardProtocols { StandIns, None };
  // How long a run goes on after an input, in virtual milliseconds, to react to it.
  static constexpr uint64_t kSettleTime = 20;
  static constexpr uint64_t kTimeLimit = 60'000;

  explicit Firmware(BoardProtocols board = BoardProtocols::StandIns);
  virtual ~Firmware();
  Firmware(const Firmware&) = delete;
  Firmware& operator=(const Firmware&) = delete;
  static Firmware& Current();

  // Runs blocking code in lock-step with the test, at first until it has settled or returned.
  void Start(std::function<void()> body);
  // Lets virtual time pass, and timers fire, whether or not anything was started.
  void RunFor(uint64_t milliseconds);
  // Fails the test, and returns false, if the condition does not hold within the limit.
  bool RunUntil(const Scheduler::Condition& condition, uint64_t limit = kTimeLimit);
  bool RunUntilReturned(uint64_t limit = kTimeLimit);
  bool RunUntilReset(uint64_t limit = kTimeLimit);
  bool RunUntilShown(std::u16string_view console_text, uint64_t limit = kTimeLimit);
  bool HasReturned() const { return scheduler_.HasReturned(); }

  // Input for a run: each waits until the input is taken, then lets the run settle.
  void Press(Key key);
  void Press(std::initializer_list<Key> keys);
  void Type(std::u16string_view text);
  // Without `held`, the button stays as it is.
  void MovePointer(int32_t x, int32_t y, std::optional<PointerButtonState> held = {});
  // Holds a button (or turns the wheel a notch) at a position, and lets go.
  void Click(int32_t x, int32_t y, PointerButtonState button = PointerButtonState::LeftDown);

  // A reset ends a run for good. Outside a run it is only noted, and returns.
  void ResetSystem(EFI_RESET_TYPE type);
  bool DidReset() const { return reset_type_.has_value(); }
  std::optional<EFI_RESET_TYPE> reset_type() const { return reset_type_; }
  // Powers off and on. Non-volatile variables, the clock, volumes, file systems, executables,
  // hardware registers and armed failures remain; all else starts afresh.
  void Reboot();
  // The power goes right after the `nth` call from now that changes a file system's medium (a
  // write, flush, SetInfo, delete or create): nothing later reaches any medium, and the next
  // power-on finds each medium as that call left it. Until then the run goes on, and sees its own
  // later changes. A power-on ends the cut, or disarms one that did not come.
  void CutPowerAfterMediumChange(size_t nth);
  bool power_cut() const { return power_cut_; }
  // As a stick pulled right after the `nth` call from now that changes a medium, whose handle the
  // platform keeps: every later operation of every file system fails with EFI_DEVICE_ERROR until
  // PlugSticksBack. Whether it came is `sticks_pulled`.
  void PullSticksAfterMediumChange(size_t nth);
  void PlugSticksBack();
  bool sticks_pulled() const { return sticks_pulled_; }
  // For the file systems, after each call that changed a medium.
  void NoteMediumChange();

  FirmwareVolume& AddVolume();
  FileSystem& AddFileSystem(const platform::DevicePath& path);
  // The handle of a driver image that has no file, for code that needs a parent or an agent.
  EFI_HANDLE image() const { return image_; }

  Calls& calls() { return calls_; }
  Scheduler& scheduler() { return scheduler_; }
  RealTimeClock& clock() { return clock_; }
  Variables& variables() { return variables_; }
  Pool& pool() { return pool_; }
  Images& images() { return images_; }
  Hardware& hardware() { return hardware_; }
  std::list<FirmwareVolume>& volumes() { return volumes_; }
  std::list<FileSystem>& file_systems() { return file_systems_; }
  Events& events() { return *events_; }
  Handles& handles() { return *handles_; }
  HiiDatabase& hii() { return *hii_; }
  HiiFont& font() { return *font_; }
  TextConsole& console() { return *console_; }
  Keyboard& keyboard() { return *keyboard_; }
  Display& display() { return *display_; }
  ConsoleControl& console_control() { return *console_control_; }
  Pointer& pointer() { return *pointer_; }
  SystemTable& system() { return *system_; }

 protected:
  virtual void SetPointer(int32_t x, int32_t y, PointerButtonState button);
  void PowerOff();

 private:
  void PowerOn();
  void Settle();

  BoardProtocols board_;
  Calls calls_;
  Scheduler scheduler_{*this};
  RealTimeClock clock_{scheduler_};
  Variables variables_;
  Pool pool_;
  Images images_{*this};
  Hardware hardware_{*this};
  std::list<FirmwareVolume> volumes_;
  std::list<FileSystem> file_systems_;
  EFI_UNICODE_COLLATION_PROTOCOL collation_ = EnglishCollation();
  EFI_DEVICE_PATH_TO_TEXT_PROTOCOL path_to_text_ = DevicePathToText();

  // Made anew, in the same place, at each power-on.
  std::optional<Events> events_;
  std::optional<Handles> handles_;
  std::optional<HiiDatabase> hii_;
  std::optional<HiiStrings> strings_;
  std::optional<HiiFont> font_;
  std::optional<ConfigRouting> routing_;
  std::optional<TextConsole> console_;
  std::optional<Keyboard> keyboard_;
  std::optional<Display> display_;
  std::optional<ConsoleControl> console_control_;
  std::optional<Pointer> pointer_;
  std::optional<SystemTable> system_;
  std::optional<EFI_RESET_TYPE> reset_type_;
  EFI_HANDLE image_ = nullptr;
  size_t changes_before_cut_ = 0;   // 0 when no cut is armed.
  size_t changes_before_pull_ = 0;  // 0 when no pull is armed.
  bool sticks_pulled_ = false;
  bool power_cut_ = false;
};

}  // namespace host
