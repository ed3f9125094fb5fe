#include "tests/host_firmware/firmware.h"

#include "base/resident.h"

namespace host {
namespace {

// The services of the system table carry no context, so they find their firmware here.
Firmware* current = nullptr;

}  // namespace

EFI_STATUS EnterCall(Call call) {
  Firmware& firmware = Firmware::Current();
  const EFI_STATUS status = firmware.calls().Enter(call);
  // A loop that polls a broken device must still let time pass.
  const bool is_poll = call == Call::ReadKey || call == Call::CheckEvent ||
                       call == Call::WaitForEvent || call == Call::Stall;
  if (status != EFI_SUCCESS && is_poll) firmware.scheduler().PollFoundNothing();
  return status;
}

Firmware::Firmware(BoardProtocols board) : board_(board) {
  if (current != nullptr) ReportMisuse("there can be only one at a time");
  current = this;
  PowerOn();
}

Firmware::~Firmware() {
  PowerOff();
  SetSystemTable(nullptr);
  current = nullptr;
}

Firmware& Firmware::Current() { return *current; }

void Firmware::PowerOn() {
  reset_type_.reset();
  changes_before_cut_ = 0;
  power_cut_ = false;
  events_.emplace(*this);
  handles_.emplace(*this);
  hii_.emplace(*this);
  strings_.emplace(*this);
  font_.emplace(*this);
  routing_.emplace(*this);
  console_.emplace(*this);
  keyboard_.emplace(*this);
  display_.emplace(*this);
  console_control_.emplace();
  pointer_.emplace();
  SetSystemTable(system_.emplace(*this).get());

  handles().Install(&collation_);
  handles().Install(&path_to_text_);
  for (FirmwareVolume& volume : volumes_) volume.PowerOn();
  for (FileSystem& file_system : file_systems_) file_system.PowerOn();
  image_ = images_.AddDriver(FirmwareVolume(*this, {}), {});
  if (board_ == BoardProtocols::StandIns) {
    keyboard().InstallKeyCodes();
    handles().Install(console_control().protocol());
    handles().Install(pointer().protocol());
    handles().Install(hardware_.protocol());
  }
}

void Firmware::PowerOff() {
  const bool cut_short = scheduler_.Abandon();
  // Losing power runs no code, so what the destructors do must neither fail nor last.
  const Calls calls = std::exchange(calls_, {});
  const Variables variables = variables_;
  ReleaseResidents();
  calls_ = calls;
  variables_ = variables;
  variables_.DropVolatile();
  images_.PowerOff();
  pool_.PowerOff(cut_short);
}

void Firmware::Reboot() {
  PowerOff();
  PowerOn();
}

void Firmware::CutPowerAfterMediumChange(size_t nth) { changes_before_cut_ = nth; }

namespace {

constexpr Call kFileCalls[] = {Call::OpenVolume,      Call::OpenFile,    Call::DeleteFile,
                               Call::ReadFile,        Call::WriteFile,   Call::GetFilePosition,
                               Call::SetFilePosition, Call::GetFileInfo, Call::SetFileInfo,
                               Call::FlushFile};

}  // namespace

void Firmware::PullSticksAfterMediumChange(size_t nth) { changes_before_pull_ = nth; }

void Firmware::PlugSticksBack() {
  changes_before_pull_ = 0;
  if (!std::exchange(sticks_pulled_, false)) return;
  for (const Call call : kFileCalls) calls_.Restore(call);
}

void Firmware::NoteMediumChange() {
  if (changes_before_pull_ != 0 && --changes_before_pull_ == 0) {
    sticks_pulled_ = true;
    for (const Call call : kFileCalls) calls_.FailAlways(call, EFI_DEVICE_ERROR);
  }
  if (changes_before_cut_ == 0 || --changes_before_cut_ > 0) return;
  power_cut_ = true;
  for (FileSystem& file_system : file_systems_) file_system.KeepMediumAsItIs();
}

void Firmware::ResetSystem(EFI_RESET_TYPE type) {
  if (!reset_type_) reset_type_ = type;
  scheduler_.Halt();
}

FirmwareVolume& Firmware::AddVolume() {
  Guid name;
  name.data1 = static_cast<uint32_t>(volumes_.size() + 1);
  volumes_.emplace_back(*this, NodePath(DeviceNodeKind::FirmwareVolume, BytesOf(name))).PowerOn();
  return volumes_.back();
}

FileSystem& Firmware::AddFileSystem(const platform::DevicePath& path) {
  file_systems_.emplace_back(*this, path).PowerOn();
  return file_systems_.back();
}

void Firmware::Settle() {
  scheduler_.RunUntil([this] { return !scheduler_.IsRunning(); }, kSettleTime);
}

void Firmware::Start(std::function<void()> body) {
  scheduler_.Start(std::move(body));
  Settle();
}

void Firmware::RunFor(uint64_t milliseconds) {
  scheduler_.RunUntil([] { return false; }, milliseconds);
}

bool Firmware::RunUntil(const Scheduler::Condition& condition, uint64_t limit) {
  if (scheduler_.RunUntil(condition, limit)) return true;
  const char* state = DidReset()      ? "the machine was reset"
                      : HasReturned() ? "the run has returned"
                                      : "time ran out";
  ReportMisuse(std::string("the awaited state never came: ") + state + ". The console shows:\n" +
               console().Dump());
  return false;
}

bool Firmware::RunUntilReturned(uint64_t limit) {
  return RunUntil([this] { return HasReturned(); }, limit);
}

bool Firmware::RunUntilReset(uint64_t limit) {
  return RunUntil([this] { return DidReset(); }, limit);
}

bool Firmware::RunUntilShown(std::u16string_view console_text, uint64_t limit) {
  return RunUntil([&] { return console().Contains(console_text); }, limit);
}

void Firmware::Press(Key key) {
  if (!scheduler_.IsRunning()) {
    ReportMisuse("a key was pressed while nothing runs; keyboard().Queue() leaves one for later");
    return;
  }
  keyboard().Queue(key);
  RunUntil([this] { return keyboard().waiting() == 0; });
  Settle();
}

void Firmware::Press(std::initializer_list<Key> keys) {
  for (const Key key : keys) Press(key);
}

void Firmware::Type(std::u16string_view text) {
  for (const char16_t character : text) Press(character);
}

void Firmware::SetPointer(int32_t x, int32_t y, PointerButtonState button) {
  pointer().x = x;
  pointer().y = y;
  pointer().button = button;
}

void Firmware::MovePointer(int32_t x, int32_t y, std::optional<PointerButtonState> held) {
  SetPointer(x, y, held.value_or(pointer().button));
  Settle();
}

void Firmware::Click(int32_t x, int32_t y, PointerButtonState button) {
  MovePointer(x, y);
  MovePointer(x, y, button);
  MovePointer(x, y, PointerButtonState::None);
}

}  // namespace host
