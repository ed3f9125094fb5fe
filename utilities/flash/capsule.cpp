#include "utilities/flash/capsule.h"

#include <algorithm>

#include "base/byte_reader.h"
#include "base/resident.h"
#include "base/services.h"
#include "engine/state.h"
#include "platform/hardware/hardware.h"
#include "platform/text/strings.h"
#include "protocols/console_control.h"
#include "protocols/flash_update.h"
#include "settings/passwords.h"
#include "uefi/simple_text_input.h"
#include "utilities/flash/section_search.h"

namespace utilities {
namespace {

using Protocol = FLASH_UPDATE_PROTOCOL;

constexpr size_t kSettleMicroseconds = 500'000;
constexpr uint64_t kResetDelay = Seconds(5);
constexpr uint16_t kPostCodePort = 0x80;
constexpr uint8_t kResetFailedCode = 0x55;

// The flash driver's callback has no context of its own.
struct RunningFlash {
  std::function<void()> on_progress;
};

void EFIAPI OnFlashProgress() {
  if (const auto& report = Resident<RunningFlash>().on_progress) report();
}

void EFIAPI ResetSystemCold(EFI_EVENT /*event*/, void* /*context*/) {
  Runtime().ResetSystem(EfiResetCold, EFI_SUCCESS, 0, nullptr);
}

std::optional<FirmwareCapsuleHeader> CapsuleHeaderOf(ByteSpan image) {
  const auto header = ReadAt<FirmwareCapsuleHeader>(image);
  if (!header || header->guid != FirmwareCapsuleHeader::kGuid) return std::nullopt;
  return *header;
}

Result<ByteSpan> WithoutCapsuleHeader(ByteSpan image) {
  ByteReader in(image);
  const auto header = CapsuleHeaderOf(image);
  if (header && header->capsule_size == image.size()) TRY(in.Skip(header->image_offset));
  return in.Rest();
}

// The platform's security policy judges the image while it is loaded.
Result<EFI_HANDLE> LoadVerified(ByteSpan driver) {
  if (driver.empty()) return Error(EFI_LOAD_ERROR);
  EFI_HANDLE image = nullptr;
  const EFI_STATUS status = Boot().LoadImage(false, engine::State().image_handle, nullptr,
                                             driver.data(), driver.size(), &image);
  // With this one status the image is refused, and yet stays loaded.
  if (status == EFI_SECURITY_VIOLATION && image != nullptr) Boot().UnloadImage(image);
  TRY(status);
  return image;
}

// The empty password takes the lock off.
void LockKeyboard(const char16_t* password) {
  if (auto* console = Locate<CONSOLE_CONTROL_PROTOCOL>()) console->LockStdIn(console, password);
}

void ResetKeyboard(bool extended_verification) {
  if (auto* input = System().ConIn) input->Reset(input, extended_verification);
}

}  // namespace

CapsuleFlashDriver::CapsuleFlashDriver(EFI_HANDLE image)
    : image_(image), displaced_(WithdrawInstances()) {}

CapsuleFlashDriver::~CapsuleFlashDriver() {
  Boot().UnloadImage(image_);
  WithdrawInstances();  // Those of a driver that cannot be unloaded.
  for (Instance& instance : displaced_) {
    Boot().InstallProtocolInterface(&instance.handle, &Protocol::kGuid, EFI_NATIVE_INTERFACE,
                                    instance.interface);
  }
}

std::vector<CapsuleFlashDriver::Instance> CapsuleFlashDriver::WithdrawInstances() {
  std::vector<Instance> withdrawn;
  for (EFI_HANDLE handle : HandlesWith<Protocol>()) {
    void* interface = ProtocolOn<Protocol>(handle);
    if (IsError(Boot().UninstallProtocolInterface(handle, &Protocol::kGuid, interface))) continue;
    const std::vector<EFI_HANDLE> all = LocateHandles(nullptr);
    const bool handle_lives = std::find(all.begin(), all.end(), handle) != all.end();
    withdrawn.push_back({handle_lives ? handle : nullptr, interface});
  }
  return withdrawn;
}

Result<std::unique_ptr<CapsuleFlashDriver>> LoadCapsuleFlashDriver(ByteSpan image) {
  const ByteSpan volumes = TRY(WithoutCapsuleHeader(image));
  const FoundBytes section =
      TRY(FindCapsuleFileSection(volumes, Protocol::kDriverFile, EFI_SECTION_PE32));
  EFI_HANDLE loaded = TRY(LoadVerified(section.data));
  auto driver = std::make_unique<CapsuleFlashDriver>(loaded);
  TRY(Boot().StartImage(loaded, nullptr, nullptr));
  return driver;
}

Result<FirmwareInfo> CheckCapsuleForBoard(ByteSpan image) {
  const Protocol* flash = TRY(Require<Protocol>());
  // The driver is not told the length, and would read past the end of a file that was cut short.
  const auto header = CapsuleHeaderOf(image);
  if (header && header->capsule_size > image.size()) return Error(EFI_UNSUPPORTED);
  *flash->Information->options = Protocol::kUpdateOptions;
  if (flash->Check(image.data(), OnFlashProgress, Protocol::kProgressSteps) != 0) {
    return Error(EFI_UNSUPPORTED);
  }
  return FirmwareInfo::Of(flash->Information->firmware);
}

EFI_STATUS FlashCapsule(ByteSpan image, const FlashProgress& progress, std::u16string& message) {
  const Protocol* flash = TRY(Require<Protocol>());
  LockKeyboard(settings::kConsoleLockPassword);
  ResetKeyboard(false);

  const volatile uint32_t* remaining = flash->Information->remaining_work;
  const uint32_t total = *remaining;
  const ScopedValue reporting(Resident<RunningFlash>().on_progress, [&] {
    const uint32_t done = total - *remaining;
    if (done <= total) progress(done, total);
  });
  progress(0, total);
  *flash->Information->options = Protocol::kUpdateOptions;
  if (flash->Flash(image.data(), OnFlashProgress, Protocol::kProgressSteps) != 0) {
    message = platform::ToWide(platform::AsciiField(BytesOf(flash->Information->error)));
    LockKeyboard(u"");
    return EFI_UNSUPPORTED;
  }
  Boot().Stall(kSettleMicroseconds);
  return EFI_SUCCESS;
}

void FinishFlashAndReset(const std::function<void()>& announce) {
  const auto timer = Event::Timer(TimerRelative, kResetDelay, ResetSystemCold, nullptr, TPL_NOTIFY);
  LockKeyboard(settings::kConsoleLockPassword);
  ResetKeyboard(true);
  announce();
  ResetSystemCold(nullptr, nullptr);
  for (;;) platform::WritePort8(kPostCodePort, kResetFailedCode);
}

}  // namespace utilities
